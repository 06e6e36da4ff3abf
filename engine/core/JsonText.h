#pragma once
// Every JSON text the program reads goes through here: the JSON library's parser is a template
// over its input and its handler, so each caller's own parse call compiled one more copy of it
// into every program. Here it is compiled once, over a character range and the virtual handler
// interface. Nothing here throws on bad text: the web build does not catch exceptions.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace wg {

// Why a text is not JSON: the library's own message ("[json.exception.parse_error.101] parse
// error at line 3, column 1: ...") and the byte offset where reading stopped.
struct NlohmannParseError {
    std::string message;
    size_t byte = 0;
};

// The document in `text` (all of it: trailing text is an error), or nullopt with `error` filled
// when given.
std::optional<nlohmann::json> ParseNlohmannJson(std::string_view text, NlohmannParseError* error = nullptr);

// Reads `text` event by event into `handler`; false when the text is not JSON (the handler's
// parse_error has been called) or the handler stopped it.
bool SaxParseJson(std::string_view text, nlohmann::json_sax<nlohmann::json>& handler);

} // namespace wg
