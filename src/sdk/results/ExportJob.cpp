#include <vorsk/ExportJob.h>

namespace {

void AppendField(std::string& row, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        row += field;
        return;
    }
    row += '"';
    for (const char character : field)
        row.append(character == '"' ? 2 : 1, character);
    row += '"';
}

} // namespace

void ExportJob::WriteRow(std::initializer_list<std::string_view> fields)
{
    std::string row;
    for (const std::string_view& field : fields) {
        if (&field != fields.begin())
            row += ',';
        AppendField(row, field);
    }
    Write(row += '\n');
}
