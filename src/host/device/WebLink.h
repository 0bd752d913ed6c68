#pragma once
// Opening web links in the system browser. Only plain http and https links are opened, and the
// browser is started without a shell, so no text in a link can run a command.
#include <string>
#include <string_view>
#include <sys/types.h>

namespace host {

// What makes `url` unfit to open ("" when it is fine): http or https scheme, a host name, no
// user name part, printable ASCII only (anything else must be percent-encoded), at most 2048
// characters.
std::string webLinkProblem(std::string_view url);

// Starts `xdg-open url` with posix_spawnp (the URL is its single argument); gives the child's
// pid, or -1 after logging why it could not start. The caller reaps the child.
pid_t launchBrowser(const std::string& url);

}  // namespace host
