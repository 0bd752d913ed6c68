/*
 * Checks a link's text and starts the browser on it, as two independent steps. webLinkProblem()
 * works from the outside in (length, characters, scheme, host, port) and returns the first reason
 * it meets. launchBrowser() does not repeat that check, so a caller has to run it first.
 */
#include "host/device/WebLink.h"

#include <spawn.h>

#include <cctype>
#include <cstring>

#include "host/core/Log.h"

extern char** environ;

namespace host {
namespace {

constexpr size_t kMaxLinkLength = 2048;

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool isHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

}  // namespace

std::string webLinkProblem(std::string_view url) {
  if (url.empty()) return "the link is empty";
  if (url.size() > kMaxLinkLength) return "the link is longer than 2048 characters";
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
      return "the link has a space, control or non-ASCII character";
  std::string_view rest;
  if (startsWithNoCase(url, "https://"))
    rest = url.substr(8);
  else if (startsWithNoCase(url, "http://"))
    rest = url.substr(7);
  else
    return "only http and https links are opened";
  // The authority ends at the first slash, question mark or hash, so an '@' or ':' later in the
  // path or query is not taken for part of the host.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return "the link has a user name part";
  std::string_view host = authority;
  std::string_view port;
  if (!host.empty() && host.front() == '[') {  // an IPv6 address: [hex:hex...]
    size_t close = host.find(']');
    // A closing bracket at index 1 means "[]", an empty address.
    if (close == std::string_view::npos || close == 1) return "the link's host is malformed";
    for (char c : host.substr(1, close - 1))
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return "the link's host is malformed";
    // "[::1]:8080" has its bracket at 4, leaving ":8080" here and "8080" as the port.
    std::string_view after = host.substr(close + 1);
    if (!after.empty() && after.front() != ':') return "the link's host is malformed";
    if (!after.empty()) port = after.substr(1);
  } else {
    // Splits at the first colon, so "host:80:90" yields the port "80:90", which the digit check
    // refuses.
    size_t colon = host.find(':');
    if (colon != std::string_view::npos) port = host.substr(colon + 1);
    host = host.substr(0, colon);
    if (host.empty()) return "the link has no host";
    for (char c : host)
      if (!isHostChar(c)) return "the link's host is malformed";
  }
  for (char c : port)
    if (!std::isdigit(static_cast<unsigned char>(c))) return "the link's port is not a number";
  return "";
}

pid_t launchBrowser(const std::string& url) {
  char program[] = "xdg-open";
  // argv needs writable char pointers, hence the copy of the constant string.
  std::string argument = url;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (rc != 0) {
    // posix_spawnp returns the error number itself, so the text comes from rc and not from errno.
    Log::error("Could not open link " + url + ": starting xdg-open failed: " + std::strerror(rc));
    return -1;
  }
  return pid;
}

}  // namespace host
