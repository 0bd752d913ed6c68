#pragma once
// The level editor saves maps, tilesets and object templates either as JSON (.tmj, .tsj, .tj) or
// as XML (.tmx, .tsx, .tx). The loader reads the JSON form; this turns the XML form into the very
// same JSON, element for element, so both go through one reader with one set of checks and
// error messages.
#include <string>
#include <string_view>

#include "host/level/JsonRead.h"

namespace host::mapjson {

enum class XmlFile { Map, Tileset, Template };

// True when `text` starts like an XML document (after any white space or byte-order mark).
bool looksLikeXml(std::string_view text);

// Converts an XML map, tileset or template. Values that are not what the editor writes (a width
// that is not a number, say) are passed on as text, so that the JSON reader names them exactly as
// it does for a JSON file. False, with `problem` set, when the text is not well-formed XML or its
// root element is not the expected one.
bool xmlToJson(std::string_view text, XmlFile kind, Json& out, std::string& problem);

}  // namespace host::mapjson
