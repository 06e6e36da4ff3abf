/*
 * Builds, copies, reads, edits and compares JSON values held as a kind tag plus one 64-bit
 * payload. Text, arrays and objects live on the heap behind an owning pointer in that payload,
 * while the other kinds sit in it directly. The tag decides which payload is valid, so methods
 * check or set it before following a pointer. Copies are deep, and moves hand over the pointer and
 * leave the source null. Objects are plain vectors searched from the front, which keeps insertion
 * order.
 */
#include "engine/core/Json.h"

namespace wg {
namespace {
// Accessors that return references fall back to these shared empties when the kind does not match.
const std::string kNoText;
const std::vector<Json> kNoItems;
const std::vector<JsonMember> kNoMembers;
const Json kNull;
} // namespace

Json::Json(std::string_view text) : _kind(Kind::Text) { _text = new std::string(text); }
Json::Json(std::string&& text) : _kind(Kind::Text) { _text = new std::string(std::move(text)); }
Json::Json(std::vector<Json> items) : _kind(Kind::Array) { _items = new std::vector<Json>(std::move(items)); }
Json::Json(std::vector<JsonMember> members) : _kind(Kind::Object) {
    _members = new std::vector<JsonMember>(std::move(members));
}

Json Json::MakeArray(std::initializer_list<Json> items) { return Json(std::vector<Json>(items)); }

Json Json::MakeObject(std::initializer_list<std::pair<std::string_view, Json>> members) {
    Json out(std::vector<JsonMember>{});
    // A key listed twice keeps its first position and takes the last value.
    for (const auto& [key, value] : members) out[key] = value;
    return out;
}

Json::Json(const Json& other) : _kind(other._kind) {
    switch (_kind) {
    case Kind::Text: _text = new std::string(*other._text); break;
    case Kind::Array: _items = new std::vector<Json>(*other._items); break;
    case Kind::Object: _members = new std::vector<JsonMember>(*other._members); break;
    // The remaining kinds own nothing, so copying the payload is enough.
    default: _uint = other._uint; break;
    }
}

Json& Json::operator=(const Json& other) {
    // The copy is finished before the old content is released, so a value can be assigned from one
    // of its own members.
    if (this != &other) *this = Json(other);
    return *this;
}

Json& Json::operator=(Json&& other) noexcept {
    if (this != &other) {
        // `other` may live inside this value (a member assigned over its parent).
        const Kind kind = other._kind;
        const uint64_t payload = other._uint;
        // Nulling the source first keeps Release() from deleting the payload just taken when the
        // source sits inside this value.
        other._kind = Kind::Null;
        Release();
        _kind = kind;
        _uint = payload;
    }
    return *this;
}

void Json::Release() noexcept {
    switch (_kind) {
    case Kind::Text: delete _text; break;
    case Kind::Array: delete _items; break;
    case Kind::Object: delete _members; break;
    default: break;
    }
    _kind = Kind::Null;
}

int64_t Json::Int() const {
    switch (_kind) {
    case Kind::Integer: return _int;
    // Values above the int64_t maximum wrap: 18446744073709551615 comes back as -1.
    case Kind::Unsigned: return static_cast<int64_t>(_uint);
    case Kind::Float: return static_cast<int64_t>(_float);
    default: return 0;
    }
}

uint64_t Json::Uint() const {
    switch (_kind) {
    case Kind::Integer: return static_cast<uint64_t>(_int);
    case Kind::Unsigned: return _uint;
    case Kind::Float: return static_cast<uint64_t>(_float);
    default: return 0;
    }
}

double Json::Number() const {
    switch (_kind) {
    case Kind::Integer: return static_cast<double>(_int);
    case Kind::Unsigned: return static_cast<double>(_uint);
    case Kind::Float: return _float;
    default: return 0.0;
    }
}

const std::string& Json::Text() const { return _kind == Kind::Text ? *_text : kNoText; }

size_t Json::Size() const {
    if (_kind == Kind::Array) return _items->size();
    if (_kind == Kind::Object) return _members->size();
    return 0;
}

const std::vector<Json>& Json::Items() const { return _kind == Kind::Array ? *_items : kNoItems; }

Json& Json::operator[](size_t index) { return (*_items)[index]; }

// Works on null or an array. The returned reference lasts only until the array reallocates or the
// item moves.
Json& Json::Push(Json value) {
    if (_kind == Kind::Null) *this = Json(std::vector<Json>{});
    _items->push_back(std::move(value));
    return _items->back();
}

bool Json::RemoveItem(size_t index) {
    if (_kind != Kind::Array || index >= _items->size()) return false;
    _items->erase(_items->begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

const std::vector<JsonMember>& Json::Members() const { return _kind == Kind::Object ? *_members : kNoMembers; }

const Json* Json::Find(std::string_view key) const {
    if (_kind != Kind::Object) return nullptr;
    for (const JsonMember& m : *_members)
        if (m.first == key) return &m.second;
    return nullptr;
}

Json* Json::Find(std::string_view key) { return const_cast<Json*>(static_cast<const Json&>(*this).Find(key)); }

Json& Json::operator[](std::string_view key) {
    if (_kind == Kind::Null) *this = Json(std::vector<JsonMember>{});
    if (Json* found = Find(key)) return *found;
    _members->emplace_back(std::string(key), Json());
    // A later insertion may move the members, so don't hold this reference across one.
    return _members->back().second;
}

const Json& Json::operator[](std::string_view key) const {
    const Json* found = Find(key);
    // Returning a shared null lets const lookups be chained: v["a"]["b"] gives null even when "a"
    // is missing.
    return found ? *found : kNull;
}

bool Json::Erase(std::string_view key) {
    if (_kind != Kind::Object) return false;
    for (auto it = _members->begin(); it != _members->end(); ++it)
        if (it->first == key) {
            _members->erase(it);
            return true;
        }
    return false;
}

bool Json::operator==(const Json& other) const {
    if (IsNumber() && other.IsNumber()) {
        // Integers are rounded to double here, so 9007199254740993 equals 9007199254740992.0.
        if (_kind == Kind::Float || other._kind == Kind::Float) return Number() == other.Number();
        // Without this sign check -1 would equal 18446744073709551615, since both have the same 64
        // bits.
        if ((_kind == Kind::Integer && _int < 0) != (other._kind == Kind::Integer && other._int < 0)) return false;
        return _uint == other._uint;
    }
    if (_kind != other._kind) return false;
    switch (_kind) {
    case Kind::Null: return true;
    case Kind::Bool: return _bool == other._bool;
    case Kind::Text: return *_text == *other._text;
    case Kind::Array: return *_items == *other._items;
    case Kind::Object: {
        // With unique keys, equal counts and a match for each member here mean the other object
        // has no extras.
        if (_members->size() != other._members->size()) return false;
        for (const JsonMember& m : *_members) {
            const Json* theirs = other.Find(m.first);
            if (!theirs || !(*theirs == m.second)) return false;
        }
        return true;
    }
    default: return false;
    }
}

std::string Json::Dump() const { return WriteJson(*this); }

} // namespace wg
