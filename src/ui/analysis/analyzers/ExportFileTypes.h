#pragma once

#include <QString>

#include <string>
#include <utility>
#include <vector>

// The file types of one export option, as a save dialog offers them.
class ExportFileTypes {
public:
    // A description, and an extension without the dot.
    using FileType = std::pair<std::string, std::string>;

    struct Choice {
        QString mPath;
        FileType mType;
    };

    // The remembered type comes first if it is among them. There may be none at all; then any name will do.
    ExportFileTypes(std::vector<FileType> types, const FileType& remembered);

    QString GetFilter() const;
    QString GetProposedName() const;

    // The type that the path names. If it names none: the selected filter's type, with its extension appended unless
    // the path names an existing stream, which is written under its own name.
    Choice Choose(const QString& path, const QString& selectedFilter) const;

private:
    std::vector<FileType> mTypes;
};
