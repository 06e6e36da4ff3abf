/*
 * Runs nlohmann's event parser over a character range, either for a caller's own handler or to
 * build a whole document. ParseNlohmannJson hands a DomBuilder to SaxParseJson; the builder passes
 * each value event on to the library's DOM builder, which fills the result, and keeps a parse
 * error for itself.
 */
#include "engine/core/JsonText.h"

namespace wg {
namespace {

using json = nlohmann::json;

// Builds the document through the virtual handler interface, so the DOM and every other handler
// share one parser; errors are kept instead of thrown.
class DomBuilder final : public nlohmann::json_sax<json> {
public:
    // The false turns off exceptions in the library's builder. It writes straight into `result`,
    // which must outlive this object.
    explicit DomBuilder(json& result) : _dom(result, false) {}

    bool null() override { return _dom.null(); }
    bool boolean(bool v) override { return _dom.boolean(v); }
    bool number_integer(number_integer_t v) override { return _dom.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) override { return _dom.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) override { return _dom.number_float(v, s); }
    bool string(string_t& v) override { return _dom.string(v); }
    bool binary(binary_t& v) override { return _dom.binary(v); }
    bool start_object(std::size_t n) override { return _dom.start_object(n); }
    bool key(string_t& v) override { return _dom.key(v); }
    bool end_object() override { return _dom.end_object(); }
    bool start_array(std::size_t n) override { return _dom.start_array(n); }
    bool end_array() override { return _dom.end_array(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        // The first error is kept, and returning false tells the parser to stop.
        if (!_failed) {
            _failed = true;
            _error.message = e.what();
            _error.byte = position;
        }
        return false;
    }

    bool Failed() const { return _failed; }
    const NlohmannParseError& Error() const { return _error; }

private:
    nlohmann::detail::json_sax_dom_parser<json> _dom;
    bool _failed = false;
    NlohmannParseError _error;
};

} // namespace

bool SaxParseJson(std::string_view text, nlohmann::json_sax<json>& handler) {
    const char* begin = text.data();
    // The last argument asks for strict reading: anything but blanks after the document is an
    // error.
    return json::sax_parse(begin, begin + text.size(), &handler, nlohmann::json::input_format_t::json, true);
}

std::optional<json> ParseNlohmannJson(std::string_view text, NlohmannParseError* error) {
    json result;
    DomBuilder builder(result);
    // On failure the half-built result is discarded and only the kept error goes out.
    if (!SaxParseJson(text, builder) || builder.Failed()) {
        if (error) *error = builder.Error();
        return std::nullopt;
    }
    return result;
}

} // namespace wg
