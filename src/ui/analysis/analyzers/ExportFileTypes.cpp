#include "ui/analysis/analyzers/ExportFileTypes.h"

#include "platform/StreamName.h"

#include <QStringList>

#include <algorithm>

namespace {

QString ExtensionOf(const ExportFileTypes::FileType& type)
{
    return QString::fromStdString(type.second);
}

QString FilterOf(const ExportFileTypes::FileType& type)
{
    return QString::fromStdString(type.first + "(*." + type.second + ")");
}

} // namespace

ExportFileTypes::ExportFileTypes(std::vector<FileType> types, const FileType& remembered) : mTypes(std::move(types))
{
    if (const auto found = std::ranges::find(mTypes, remembered); found != mTypes.end())
        std::rotate(mTypes.begin(), found, found + 1);
}

QString ExportFileTypes::GetFilter() const
{
    QStringList filters;
    for (const FileType& type : mTypes)
        filters << FilterOf(type);
    return filters.join(";;");
}

QString ExportFileTypes::GetProposedName() const
{
    return mTypes.empty() ? QString("untitled") : QString("untitled." + ExtensionOf(mTypes.front()));
}

ExportFileTypes::Choice ExportFileTypes::Choose(const QString& path, const QString& selectedFilter) const
{
    if (mTypes.empty())
        return {path, {}};
    for (const FileType& type : mTypes) {
        if (path.endsWith(ExtensionOf(type), Qt::CaseInsensitive))
            return {path, type};
    }
    const auto selected = std::ranges::find(mTypes, selectedFilter, FilterOf);
    const FileType& type = selected == mTypes.end() ? mTypes.front() : *selected;
    if (Platform::NamesExistingStream(path.toStdString()))
        return {path, type};
    return {path + "." + ExtensionOf(type), type};
}
