#include "foundation/serialization/XmlReader.h"

#include "foundation/NumberText.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr std::string_view kRoot = "boost_serialization";

bool IsSpace(char character)
{
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

// `name` is what stands between "&" and ";".
std::optional<std::string> DecodeEscape(std::string_view name)
{
    constexpr std::pair<std::string_view, const char*> kNamed[] = {
        {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}};
    for (const auto& [known, text] : kNamed) {
        if (name == known)
            return text;
    }
    if (!name.starts_with('#'))
        return std::nullopt;
    const auto code = name.starts_with("#x") ? ParseInteger<std::uint32_t>(name.substr(2), 16)
                                             : ParseInteger<std::uint32_t>(name.substr(1));
    if (!code || *code > QChar::LastValidCodePoint)
        return std::nullopt;
    const char32_t character = *code;
    return QString::fromUcs4(&character, 1).toStdString();
}

} // namespace

XmlReader::XmlReader(std::string_view text) : mSize(text.size()), mRest(text)
{
    // Editors add a byte-order mark.
    Skip("\xEF\xBB\xBF");
    for (const std::string_view declaration : {"<?xml", "<!DOCTYPE"}) {
        SkipSpace();
        if (Skip(declaration))
            ReadPast('>');
    }

    OpenName(kRoot);
    bool isArchive = false;
    while (const std::optional<Attribute> attribute = ReadAttribute())
        isArchive |= attribute->mName == "signature" && attribute->mValue == "serialization::archive";
    if (!isArchive)
        Fail("invalid signature");
}

bool XmlReader::IsNext(std::string_view name)
{
    SkipSpace();
    if (mRest.size() < name.size() + 2 || mRest[0] != '<' || mRest.substr(1, name.size()) != name)
        return false;
    const char following = mRest[name.size() + 1];
    return following == '>' || IsSpace(following);
}

XmlStartTag XmlReader::Open(std::string_view name)
{
    OpenName(name);
    XmlStartTag tag;
    while (const std::optional<Attribute> attribute = ReadAttribute()) {
        if (attribute->mName == "version") {
            tag.mClassVersion = ParseInteger<unsigned>(attribute->mValue);
            if (!tag.mClassVersion)
                Fail("invalid class version");
        } else if (attribute->mName == "class_id") {
            tag.mIsNullPointer = attribute->mValue == "-1";
        } else if (attribute->mName == "object_id") {
            tag.mObjectId = attribute->mValue;
        } else if (attribute->mName == "object_id_reference") {
            tag.mObjectReference = attribute->mValue;
        }
    }
    return tag;
}

void XmlReader::Close(std::string_view name)
{
    SkipSpace();
    if (!Skip("</") || Trimmed(ReadPast('>')) != name)
        Fail("expected </" + std::string(name) + ">");
}

std::string_view XmlReader::ReadRawText()
{
    const std::string_view text = mRest.substr(0, mRest.find('<'));
    mRest.remove_prefix(text.size());
    return text;
}

std::string XmlReader::ReadText()
{
    std::string_view raw = ReadRawText();
    std::string text;
    for (std::size_t start = 0; (start = raw.find('&')) != std::string_view::npos;) {
        const std::size_t end = raw.find(';', start);
        const auto decoded =
            end == std::string_view::npos ? std::nullopt : DecodeEscape(raw.substr(start + 1, end - start - 1));
        if (!decoded)
            Fail("invalid escape");
        text.append(raw.substr(0, start)).append(*decoded);
        raw.remove_prefix(end + 1);
    }
    return text.append(raw);
}

void XmlReader::ReadBinary(std::span<std::byte> bytes)
{
    std::string text(ReadRawText());
    std::erase_if(text, IsSpace);
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromRawData(text.data(), std::ssize(text)),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != std::ssize(bytes))
        Fail("invalid binary block");
    std::ranges::copy(std::as_bytes(std::span(decoded.decoded.constData(), bytes.size())), bytes.begin());
}

void XmlReader::Finish()
{
    Close(kRoot);
}

void XmlReader::Fail(const std::string& problem) const
{
    throw XmlError(problem + " at byte " + std::to_string(mSize - mRest.size()));
}

void XmlReader::OpenName(std::string_view name)
{
    if (!IsNext(name))
        Fail("expected <" + std::string(name) + ">");
    mRest.remove_prefix(name.size() + 1);
}

// Nothing at the end of the tag, which is then passed.
std::optional<XmlReader::Attribute> XmlReader::ReadAttribute()
{
    SkipSpace();
    if (Skip(">"))
        return std::nullopt;
    const std::string_view name = Trimmed(ReadPast('='));
    SkipSpace();
    if (name.find_first_of("<>") != std::string_view::npos || !Skip("\""))
        Fail("invalid attribute");
    return Attribute{name, ReadPast('"')};
}

void XmlReader::SkipSpace()
{
    while (!mRest.empty() && IsSpace(mRest.front()))
        mRest.remove_prefix(1);
}

bool XmlReader::Skip(std::string_view expected)
{
    const bool found = mRest.starts_with(expected);
    if (found)
        mRest.remove_prefix(expected.size());
    return found;
}

std::string_view XmlReader::ReadPast(char end)
{
    const std::size_t length = mRest.find(end);
    if (length == std::string_view::npos)
        Fail("unexpected end");
    const std::string_view text = mRest.substr(0, length);
    mRest.remove_prefix(length + 1);
    return text;
}
