// Names that data files give for prefabs and map object types stay inside the asset folders.
#include <gtest/gtest.h>

#include "host/data/ResourceName.h"

using host::checkResourceName;
using host::NameKind;

// The two kinds differ in dots. A TypeName has none, so "Player.json" fails, while a Reference may
// end in one extension: "movement.tmj" passes, but "a.b.c" and the folder "levels.d" don't.
TEST(ResourceNames, PlainNamesPassAndPathTricksAreRefused) {
  struct Case {
    const char* name;
    NameKind kind;
    bool ok;
  };
  // The escapes are C++ ones: "a\\b" holds a single backslash and "tab\there" holds a real tab
  // character.
  const Case cases[] = {
      {"Player", NameKind::TypeName, true},
      {"enemies/Sword Walker", NameKind::TypeName, true},
      {"level/Check_point-2", NameKind::TypeName, true},
      {"prefabs/fx/JumpDust", NameKind::Reference, true},
      {"levels/test/movement.tmj", NameKind::Reference, true},
      {"../project", NameKind::TypeName, false},
      {"../project", NameKind::Reference, false},
      {"prefabs/../../etc/passwd", NameKind::Reference, false},
      {"/etc/passwd", NameKind::Reference, false},
      {"Player.json", NameKind::TypeName, false},
      {"a//b", NameKind::TypeName, false},
      {"a/", NameKind::TypeName, false},
      {"", NameKind::TypeName, false},
      {"a\\b", NameKind::Reference, false},
      {"levels/.hidden", NameKind::Reference, false},
      {"levels/a.b.c", NameKind::Reference, false},
      {"levels.d/a", NameKind::Reference, false},
      {"tab\there", NameKind::TypeName, false},
  };
  for (const Case& c : cases) {
    // A null result means the name is accepted; otherwise it is the reason for refusing, which the
    // failure message prints.
    const char* why = checkResourceName(c.name, c.kind);
    EXPECT_EQ(why == nullptr, c.ok) << "'" << c.name << "': " << (why ? why : "accepted");
  }
}
