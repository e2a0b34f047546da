#include "Catalogue.h"

#include "BankError.h"
#include "bank/BankRules.h"

#include <algorithm>
#include <iterator>

namespace banktool
{
namespace
{
// The catalogue columns: the bank's own keys, in the order of `bankrules::textKeys`, then the file.
// "filename" (the bank's key for it) is accepted for "file", so the catalogue of an existing bank can
// be fed back in. Returns the column's index, or -1 for a column not used.
constexpr int fileColumn = (int) std::size (bankrules::textKeys);
const char* const fileKey = "file";

int columnIndex (const juce::String& key)
{
    const auto k = key.trim().toLowerCase();
    if (k == fileKey || k == bankrules::key::filename)
        return fileColumn;
    for (int i = 0; i < fileColumn; ++i)
        if (k == bankrules::textKeys[i])
            return i;
    return -1;
}

juce::String& fieldAt (CatalogueRow& row, int index)
{
    switch (index)
    {
    case 0:
        return row.id;
    case 1:
        return row.name;
    case 2:
        return row.scientific;
    case 3:
        return row.attribution;
    case 4:
        return row.license;
    case 5:
        return row.source;
    case 6:
        return row.modifications;
    default:
        return row.file;
    }
}

[[noreturn]] void fail (const juce::String& origin, const juce::String& message)
{
    throw BankError ((origin + ": " + message).toStdString());
}

// One CSV record: fields split at commas, double quotes around a field allow commas, line
// breaks and doubled quotes inside it. Returns false at the end of the text.
bool nextRecord (const juce::String& text, int& position, juce::StringArray& fields, int& line, int& recordLine,
                 const juce::String& origin, juce::juce_wchar separator)
{
    fields.clear();
    const int length = text.length();
    // Skip blank lines between records.
    while (position < length && (text[position] == '\n' || text[position] == '\r'))
    {
        if (text[position] == '\n')
            ++line;
        ++position;
    }
    if (position >= length)
        return false;

    recordLine = line;
    juce::String current;
    bool quoted = false, wasQuoted = false;
    while (position < length)
    {
        const auto c = text[position++];
        if (quoted)
        {
            if (c == '"')
            {
                if (position < length && text[position] == '"')
                {
                    current += '"';
                    ++position;
                }
                else
                    quoted = false;
            }
            else
            {
                if (c == '\n')
                    ++line;
                current += juce::String::charToString (c);
            }
            continue;
        }
        if (c == '"')
        {
            if (current.trim().isNotEmpty())
                fail (origin, "row " + juce::String (recordLine) + ": a quote in the middle of a field");
            current.clear();
            quoted = wasQuoted = true;
        }
        else if (c == separator)
        {
            fields.add (wasQuoted ? current : current.trim());
            current.clear();
            wasQuoted = false;
        }
        else if (c == '\n' || c == '\r')
        {
            if (c == '\r' && position < length && text[position] == '\n')
                ++position;
            ++line;
            break;
        }
        else
            current += juce::String::charToString (c);
    }
    if (quoted)
        fail (origin, "row " + juce::String (recordLine) + ": a quoted field is never closed");
    fields.add (wasQuoted ? current : current.trim());
    return true;
}

// Spreadsheets export with commas, semicolons (where the comma is the decimal mark) or tabs: the
// header row, whose column names hold none of them, says which.
juce::juce_wchar separatorOf (const juce::String& text)
{
    const auto header = text.upToFirstOccurrenceOf ("\n", false, false);
    auto count = [&header] (juce::juce_wchar c) {
        return header.length() - header.removeCharacters (juce::String::charToString (c)).length();
    };
    juce::juce_wchar best = ',';
    int bestCount = count (best);
    for (const juce::juce_wchar candidate : { (juce::juce_wchar) ';', (juce::juce_wchar) '\t' })
    {
        if (count (candidate) > bestCount)
        {
            best = candidate;
            bestCount = count (candidate);
        }
    }
    return best;
}

juce::String separatorName (juce::juce_wchar separator)
{
    return separator == ',' ? "commas" : separator == ';' ? "semicolons" : "tabs";
}

Catalogue parseCsv (const juce::String& text, const juce::String& origin)
{
    const auto separator = separatorOf (text);
    Catalogue catalogue;
    int position = 0, line = 1, recordLine = 1;
    juce::StringArray header, fields;
    if (! nextRecord (text, position, header, line, recordLine, origin, separator))
        fail (origin, "the catalogue is empty");

    std::vector<int> use; // per column: index into `columns`, or -1 when unused
    bool hasId = false, hasFile = false, hasName = false;
    for (const auto& title : header)
    {
        const int index = columnIndex (title);
        if (index < 0)
            catalogue.warnings.add (origin + ": column \"" + title + "\" is not used");
        hasId = hasId || index == 0;
        hasName = hasName || index == 1;
        hasFile = hasFile || index == fileColumn;
        use.push_back (index);
    }
    if (! hasId || ! hasName || ! hasFile)
        fail (origin, "the header row must name at least the columns id, name and file (it reads \""
                          + header.joinIntoString (juce::String::charToString (separator))
                          + "\"; the columns are separated by commas, semicolons or tabs, read here as "
                          + separatorName (separator) + ")");

    while (nextRecord (text, position, fields, line, recordLine, origin, separator))
    {
        // A row with nothing in it (",,," from a spreadsheet's trailing lines) is no recording.
        if (std::all_of (fields.begin(), fields.end(), [] (const juce::String& f) { return f.trim().isEmpty(); }))
            continue;
        CatalogueRow row;
        row.label = "row " + juce::String (recordLine);
        if (fields.size() != header.size())
            fail (origin, row.label + ": " + juce::String (fields.size()) + " fields, but the header has "
                              + juce::String (header.size()));
        for (int i = 0; i < fields.size(); ++i)
            if (use[(size_t) i] >= 0)
                fieldAt (row, use[(size_t) i]) = fields[i];
        catalogue.rows.push_back (row);
    }
    return catalogue;
}

Catalogue parseJson (const juce::String& text, const juce::String& origin)
{
    juce::var parsed;
    const auto result = juce::JSON::parse (text, parsed);
    if (result.failed())
        fail (origin, "not valid JSON: " + result.getErrorMessage());
    // A bank's own catalogue (with its schema) is read as well as a bare array.
    bankrules::Faults faults;
    const auto* items = parsed.getArray() != nullptr ? parsed.getArray() : bankrules::recordingsOf (parsed, faults);
    if (items == nullptr)
        fail (origin, "a JSON catalogue must be an array of objects, one per recording, or a bank's catalogue ("
                          + (faults.empty() ? juce::String() : faults.front().text) + ")");

    Catalogue catalogue;
    juce::StringArray unused;
    int index = 0;
    for (const auto& item : *items)
    {
        CatalogueRow row;
        row.label = "entry " + juce::String (++index);
        auto* object = item.getDynamicObject();
        if (object == nullptr)
            fail (origin, row.label + ": not a JSON object");
        for (const auto& property : object->getProperties())
        {
            const int index = columnIndex (property.name.toString());
            if (index < 0)
            {
                unused.addIfNotAlreadyThere (property.name.toString());
                continue;
            }
            if (property.value.isObject() || property.value.isArray())
                fail (origin, row.label + ": \"" + property.name.toString() + "\" must be a text");
            fieldAt (row, index) = property.value.toString();
        }
        catalogue.rows.push_back (row);
    }
    for (const auto& key : unused)
        catalogue.warnings.add (origin + ": key \"" + key + "\" is not used");
    return catalogue;
}
} // namespace

juce::String CatalogueRow::describe() const
{
    return id.isNotEmpty() ? label + " (id \"" + id + "\")" : label;
}

Catalogue parseCatalogue (const juce::String& text, const juce::String& origin)
{
    const auto first = text.trimStart();
    if (first.startsWithChar ('[') || first.startsWithChar ('{'))
        return parseJson (text, origin);
    return parseCsv (text, origin);
}

Catalogue readCatalogue (const juce::File& file)
{
    const auto origin = file.getFullPathName();
    if (! file.existsAsFile())
        fail (origin, "catalogue not found");
    juce::FileInputStream in (file);
    if (! in.openedOk())
        fail (origin, "cannot read the catalogue: " + in.getStatus().getErrorMessage());
    // The framework's reading takes off a leading byte-order mark, as some editors write one.
    return parseCatalogue (in.readEntireStreamAsString(), origin);
}
} // namespace banktool
