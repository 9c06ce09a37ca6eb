#pragma once

#include <QSet>
#include <QStringList>

namespace Art {

// Joins the fragment files, with each @Name replaced by that palette colour and each art(path) by the address of that
// picture. Throws std::runtime_error at a colour or a picture that does not exist.
QString AssembleStyleSheet(const QStringList& fragmentFiles, const QSet<QString>& pictures);

} // namespace Art
