/*
 * Turns the JSON of a level file into a Level plus a list of findings. Control runs from reading
 * the file, to parsing its text, to walking the parsed tree, and each stage can also be entered
 * directly by a caller that already has the text or the tree. The walk does not stop at the first
 * bad field: it notes the problem and goes on with the others, so one load can report many
 * mistakes. A single error keeps the level out of the result, while warnings let it through.
 * Whether the values make a playable level is not judged here.
 */
#include "game/flow/LevelLoader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TextFormat.h"

namespace wg {

namespace {

// Text from the file goes into messages escaped and cut short: a flipped byte must not turn a log
// line into invalid UTF-8 or a screenful.
std::string Quote(std::string_view text, size_t maxLength = 40) {
    // The limit counts bytes of the input, not of the output: 40 bytes are shown whole, while 41
    // give the first 40 and then "...". An escaped byte takes four characters, so the result can
    // be longer than maxLength.
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == maxLength) {
            out += "...";
            break;
        }
        // Going through unsigned char matters where char is signed: a byte such as 0xc3 would
        // otherwise be negative, miss the upper range test and index hex out of bounds. Here it
        // becomes \xc3, from hex[12] and hex[3].
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Like Quote, for text that is already delimited (parse messages, field names).
std::string Escaped(std::string_view text) {
    // Unlike Quote, this leaves quotes and backslashes as they are and sets no length limit.
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7f) {
            out += ch;
            continue;
        }
        static constexpr char hex[] = "0123456789abcdef";
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 0xf];
    }
    return out;
}

// The tail of a "must be ..." message. Numbers are shown with their value because a number can be
// of the right kind and still out of range; for the other kinds, naming the kind is enough.
std::string Got(const Json& value) {
    switch (value.GetKind()) {
    case Json::Kind::Null: return "got null";
    case Json::Kind::Bool: return "got a boolean";
    case Json::Kind::Text: return "got a string";
    case Json::Kind::Array: return "got an array";
    case Json::Kind::Object: return "got an object";
    case Json::Kind::Integer:
    case Json::Kind::Unsigned:
    case Json::Kind::Float: return "got " + JsonNumberText(value);
    }
    return "got an unsupported value";
}

// Built from kJellyColorTypes, so the list in error messages follows that table without a second
// copy to maintain.
std::string ColorNames() {
    std::string names;
    for (JellyColorType color : kJellyColorTypes) {
        if (!names.empty()) names += ", ";
        names += EnumName(color);
    }
    return names;
}

// An empty path means the root object, whose members are named without a leading dot. Together
// with Element this builds paths step by step: "goals", then "goals[0]", then "goals[0].value".
std::string Member(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Element(const std::string& path, size_t index) {
    return path + "[" + TextFormat::ToText(index) + "]";
}

// Collects findings while the Read methods fill a Level. Those methods write to their output only
// what they could read and otherwise leave what was there, so after an error the Level may be half
// filled; Finish then discards it. New checks should report through Error rather than push to
// findings directly, because errorCount is what Finish and ReadMatrix test.
class Reader {
public:
    std::vector<LevelFinding> findings;
    int errorCount = 0;

    void Error(std::string field, std::string message) {
        ++errorCount;
        findings.push_back({LevelFindingSeverity::Error, std::move(field), std::move(message)});
    }
    void Warning(std::string field, std::string message) {
        findings.push_back({LevelFindingSeverity::Warning, std::move(field), std::move(message)});
    }

    // Unknown keys are most often typos of known ones, which would otherwise fall back silently.
    void WarnUnknownKeys(const Json& object, const std::string& path, std::initializer_list<std::string_view> known) {
        for (const JsonMember& member : object.Members()) {
            bool isKnown = false;
            for (std::string_view k : known) isKnown = isKnown || member.first == k;
            // The key comes from the file, so it is escaped before it becomes part of a path.
            if (!isKnown) Warning(Member(path, Escaped(member.first)), "unknown field, ignored");
        }
    }

    // The member, or nullptr (with an error when it is required).
    const Json* Find(const Json& object, std::string_view key, const std::string& path, bool required) {
        // A null result already has its error noted when the member was required, so callers just
        // skip the field.
        if (const Json* found = object.Find(key)) return found;
        if (required) Error(Member(path, key), "required field is missing");
        return nullptr;
    }

    bool ReadInt(const Json& value, const std::string& field, int32_t& out) {
        // The unsigned case is tested in its own type, with the limit cast to uint64_t, so a value
        // above the int64_t range cannot turn negative and slip through. For example, 2147483648
        // is one more than the largest int32_t and is refused.
        if (value.IsUnsigned()) {
            const auto v = value.Uint();
            if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                Error(field, "must be a 32-bit integer, " + Got(value));
                return false;
            }
            out = static_cast<int32_t>(v);
            return true;
        }
        if (value.IsInteger()) {
            const auto v = value.Int();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                Error(field, "must be a 32-bit integer, " + Got(value));
                return false;
            }
            out = static_cast<int32_t>(v);
            return true;
        }
        Error(field, "must be a whole number, " + Got(value));
        return false;
    }

    bool ReadFloat(const Json& value, const std::string& field, float& out) {
        if (!value.IsNumber()) {
            Error(field, "must be a number, " + Got(value));
            return false;
        }
        const auto v = value.Number();
        // The range is tested on the double before the cast, since converting a value that float
        // cannot represent is undefined. 1e39 is a fine double but is refused here, as float ends
        // near 3.4e38.
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
            Error(field, "must be a number within float range, " + Got(value));
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }

    bool ReadColor(const Json& value, const std::string& field, JellyColorType& out) {
        if (!value.IsText()) {
            Error(field, "must be a colour name (one of " + ColorNames() + "), " + Got(value));
            return false;
        }
        const auto& name = value.Text();
        // On an unknown name out keeps its old value; the message lists the accepted names so that
        // a typo can be corrected from the log alone.
        if (auto color = ParseJellyColorType(name)) {
            out = *color;
            return true;
        }
        Error(field, "unknown colour " + Quote(name) + "; colours are " + ColorNames());
        return false;
    }

    void ReadIntList(const Json& value, const std::string& field, std::vector<int32_t>& out) {
        if (!value.IsArray()) {
            Error(field, "must be an array of whole numbers, " + Got(value));
            return;
        }
        for (size_t i = 0; i < value.Size(); ++i) {
            int32_t v = 0;
            // A bad element is skipped and the rest are still read, so later entries move up in
            // out. That does no harm, because the error recorded for it discards the level.
            // Negative or too large indexes pass here; only the int32_t range is checked.
            if (ReadInt(value[i], Element(field, i), v)) out.push_back(v);
        }
    }

    bool ReadSize(const Json& value, const std::string& field, glm::ivec2& out) {
        if (!value.IsObject()) {
            Error(field, "must be an object { \"x\": columns, \"y\": rows }, " + Got(value));
            return false;
        }
        WarnUnknownKeys(value, field, {"x", "y"});
        bool ok = true;
        // Both axes are read even if x fails, so that one load reports both. Axis 0 is x (columns)
        // and axis 1 is y (rows), matching the index order of glm::ivec2. Zero is accepted, and
        // out may be half written when the result is false.
        for (int axis = 0; axis < 2; ++axis) {
            const char* key = axis == 0 ? "x" : "y";
            const Json* member = Find(value, key, field, true);
            int32_t v = 0;
            if (member == nullptr || !ReadInt(*member, Member(field, key), v)) {
                ok = false;
            } else if (v < 0) {
                Error(Member(field, key), "must not be negative, " + Got(*member));
                ok = false;
            } else {
                out[axis] = v;
            }
        }
        return ok;
    }

    void ReadMatrix(const Json& value, const std::string& path, ColorTypeMatrix& out) {
        if (!value.IsObject()) {
            Error(path, "must be an object with \"gridSize\" and \"cells\", " + Got(value));
            return;
        }
        WarnUnknownKeys(value, path, {"gridSize", "cells", "cellSize"});
        // errorCount runs over the whole level, so the count at entry is kept to tell this
        // matrix's errors from earlier ones. A mistake in the goals, say, does not stop the matrix
        // from being filled.
        const int errorsBefore = errorCount;

        glm::ivec2 gridSize{0, 0};
        const Json* size = Find(value, "gridSize", path, true);
        const bool sizeOk = size != nullptr && ReadSize(*size, Member(path, "gridSize"), gridSize);
        glm::ivec2 cellSize{0, 0};
        // The result is not needed: a missing cellSize leaves 0, 0, and a malformed one raises
        // errorCount, which stops the fill further down.
        if (const Json* cs = Find(value, "cellSize", path, false)) ReadSize(*cs, Member(path, "cellSize"), cellSize);

        const Json* cells = Find(value, "cells", path, true);
        if (cells == nullptr) return;
        const std::string cellsPath = Member(path, "cells");
        if (!cells->IsArray()) {
            Error(cellsPath, "must be an array of rows of colour names, " + Got(*cells));
            return;
        }

        const auto tooMany = [&](const std::string& where, size_t count, const char* what) {
            Error(where, "has " + TextFormat::ToText(count) + " " + what + ", more than the " +
                             TextFormat::ToText(Level::maxMatrixCells) + " a level may have");
        };
        // Size limits come before any cell is read, so an oversized matrix yields one error
        // instead of possibly one for each cell, and no colour rows are allocated for it. The
        // limit applies to the rows and to the cells of a row separately, not to their product.
        if (cells->Size() > static_cast<size_t>(Level::maxMatrixCells)) {
            tooMany(cellsPath, cells->Size(), "rows");
            return;
        }
        // Rows that are not arrays are passed over here and reported by the loop below.
        for (size_t r = 0; r < cells->Size(); ++r)
            if ((*cells)[r].IsArray() && (*cells)[r].Size() > static_cast<size_t>(Level::maxMatrixCells)) {
                tooMany(Element(cellsPath, r), (*cells)[r].Size(), "cells");
                return;
            }

        std::vector<std::vector<JellyColorType>> rows;
        bool shapeOk = true;
        for (size_t r = 0; r < cells->Size(); ++r) {
            const Json& row = (*cells)[r];
            const std::string rowPath = Element(cellsPath, r);
            if (!row.IsArray()) {
                Error(rowPath, "must be an array of colour names, " + Got(row));
                shapeOk = false;
                continue;
            }
            // Row 0 sets the width. With rows of 3, 2 and 3 cells, only the second is reported. If
            // row 0 is itself not an array there is no width to compare with, and its own error is
            // enough.
            if (r > 0 && (*cells)[0].IsArray() && row.Size() != (*cells)[0].Size()) {
                Error(rowPath, "row has " + TextFormat::ToText(row.Size()) + " cells but row 0 has " +
                                   TextFormat::ToText((*cells)[0].Size()));
                shapeOk = false;
            }
            std::vector<JellyColorType> colors(row.Size(), JellyColorType::nan);
            // Colours of a row with the wrong length are still read, so its unknown names are
            // reported in the same load. A cell that fails stays nan.
            for (size_t c = 0; c < row.Size(); ++c) ReadColor(row[c], Element(rowPath, c), colors[c]);
            rows.push_back(std::move(colors));
        }

        // gridSize is compared only when it was read in full and the rows are even; otherwise a
        // mismatch would merely repeat an error already noted. For example, gridSize.y of 4 with 3
        // rows gives "4 does not match the 3 rows of cells".
        if (sizeOk && shapeOk) {
            const auto rowCount = static_cast<int64_t>(cells->Size());
            if (gridSize.y != rowCount)
                Error(Member(path, "gridSize.y"), TextFormat::ToText(gridSize.y) + " does not match the " +
                                                      TextFormat::ToText(rowCount) + " rows of cells");
            // With no rows there is no width to compare, so gridSize.x is taken as given.
            const int64_t columnCount = rows.empty() ? 0 : static_cast<int64_t>(rows[0].size());
            if (!rows.empty() && gridSize.x != columnCount)
                Error(Member(path, "gridSize.x"), TextFormat::ToText(gridSize.x) + " does not match the " +
                                                      TextFormat::ToText(columnCount) + " cells of each row");
        }
        // Any error in this matrix, a single unknown colour included, leaves out untouched.
        if (errorCount != errorsBefore) return;

        // Past the check above, gridSize.y equals rows.size(), so the loop stays within the rows
        // asked of Resize.
        out.colorMatrix.Resize(gridSize);
        out.colorMatrix.cellSize = cellSize;
        for (size_t r = 0; r < rows.size(); ++r) out.colorMatrix.cells[r].row = std::move(rows[r]);
    }

    void ReadGoals(const Json& value, const std::string& path, std::vector<LevelGoal>& out) {
        if (!value.IsArray()) {
            Error(path, "must be an array of { \"colorType\": colour, \"value\": count }, " + Got(value));
            return;
        }
        for (size_t i = 0; i < value.Size(); ++i) {
            const Json& entry = value[i];
            const std::string entryPath = Element(path, i);
            if (!entry.IsObject()) {
                Error(entryPath, "must be an object { \"colorType\": colour, \"value\": count }, " + Got(entry));
                continue;
            }
            WarnUnknownKeys(entry, entryPath, {"colorType", "value"});
            LevelGoal goal;
            if (const Json* color = Find(entry, "colorType", entryPath, true))
                ReadColor(*color, Member(entryPath, "colorType"), goal.colorType);
            if (const Json* count = Find(entry, "value", entryPath, true))
                ReadInt(*count, Member(entryPath, "value"), goal.value);
            // The goal is kept even if a member was bad, with 0 or nan in its place; the error
            // already rules the level out. Negative values and repeated colours are not looked at
            // here.
            out.push_back(goal);
        }
    }

    void ReadLevel(const Json& root, Level& level) {
        if (!root.IsObject()) {
            Error("", "a level file must hold one JSON object, " + Got(root));
            return;
        }
        // A new level field must be added to this list as well as read below, or files that use it
        // correctly get an "unknown field" warning.
        WarnUnknownKeys(root, "",
                        {"difficulty", "maxMovesCount", "goals", "lockedColumnIndexes", "lockedRowIndexes",
                         "blockWidth", "mainField", "randomColorMatricesInEmptyBlock"});
        const std::string top;
        if (const Json* v = Find(root, "difficulty", top, true)) ReadFloat(*v, "difficulty", level.difficulty);
        if (const Json* v = Find(root, "maxMovesCount", top, true)) ReadInt(*v, "maxMovesCount", level.maxMovesCount);
        if (const Json* v = Find(root, "goals", top, true)) ReadGoals(*v, "goals", level.goals);
        if (const Json* v = Find(root, "lockedColumnIndexes", top, true))
            ReadIntList(*v, "lockedColumnIndexes", level.lockedColumnIndexes);
        if (const Json* v = Find(root, "lockedRowIndexes", top, true))
            ReadIntList(*v, "lockedRowIndexes", level.lockedRowIndexes);
        // The one optional field at this level: when it is absent, the default that Level gives
        // blockWidth stands.
        if (const Json* v = Find(root, "blockWidth", top, false)) ReadInt(*v, "blockWidth", level.blockWidth);
        if (const Json* v = Find(root, "mainField", top, true)) ReadMatrix(*v, "mainField", level.mainField);
        if (const Json* v = Find(root, "randomColorMatricesInEmptyBlock", top, true)) {
            const std::string path = "randomColorMatricesInEmptyBlock";
            if (!v->IsArray()) {
                Error(path, "must be an array of colour patterns, " + Got(*v));
            } else {
                // Sized up front so that pattern i of the file lands in slot i; a pattern with
                // errors leaves its slot as constructed.
                level.randomColorMatricesInEmptyBlock.resize(v->Size());
                for (size_t i = 0; i < v->Size(); ++i)
                    ReadMatrix((*v)[i], Element(path, i), level.randomColorMatricesInEmptyBlock[i]);
            }
        }
    }
};

// The one place that decides whether a level is handed out. The findings are moved from the
// reader, so it must not be used afterwards.
LevelLoadResult Finish(Reader& reader, Level level, std::string_view file) {
    LevelLoadResult result;
    result.file = std::string(file);
    if (reader.errorCount == 0) result.level = std::move(level);
    result.findings = std::move(reader.findings);
    return result;
}

// For problems met before there is a tree to walk. The empty field marks the finding as being
// about the file as a whole.
LevelLoadResult Failure(std::string_view file, std::string message) {
    LevelLoadResult result;
    result.file = std::string(file);
    result.findings.push_back({LevelFindingSeverity::Error, "", std::move(message)});
    return result;
}

} // namespace

bool LevelLoadResult::HasErrors() const {
    // Looks through the findings rather than a stored count, since results made without a Reader
    // carry errors too.
    for (const LevelFinding& f : findings)
        if (f.IsError()) return true;
    return false;
}

void LevelLoadResult::WriteToLog() const {
    for (const LevelFinding& f : findings) {
        if (f.IsError()) Log::Error(f.Format(file));
        else Log::Warning(f.Format(file));
    }
}

// The file argument only labels the result and its log lines; nothing is opened here.
LevelLoadResult LevelLoader::FromJson(const Json& root, std::string_view file) {
    Reader reader;
    Level level;
    reader.ReadLevel(root, level);
    return Finish(reader, std::move(level), file);
}

LevelLoadResult LevelLoader::FromText(std::string_view text, std::string_view file) {
    JsonParseError bad;
    const std::optional<Json> root = ParseJson(text, &bad);
    // A duplicate key gets its own result because the parser can name the field, which Failure
    // would leave empty. Other parse errors concern the whole file.
    if (!root && bad.duplicateKey) {
        LevelLoadResult result;
        result.file = std::string(file);
        result.findings.push_back({LevelFindingSeverity::Error, Escaped(bad.field),
                                   "given twice in one object (line " + TextFormat::ToText(bad.line) + ")"});
        return result;
    }
    if (!root) return Failure(file, "not valid JSON: " + Escaped(bad.Message()));
    return FromJson(*root, file);
}

LevelLoadResult LevelLoader::FromContent(std::string_view relativePath) {
    std::string text;
    std::string error;
    // Reading can fail by returning false or by throwing, and both become an ordinary failed
    // result. Parsing happens after the try block, so an exception thrown there would reach the
    // caller.
    try {
        if (!Resources::ReadText(relativePath, text, error)) return Failure(relativePath, Escaped(error));
    } catch (const std::exception& e) {
        return Failure(relativePath, "could not be read: " + Escaped(e.what()));
    }
    return FromText(text, relativePath);
}

} // namespace wg
