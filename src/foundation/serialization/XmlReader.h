#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// What is wrong with an XML archive, and at which byte.
class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The attributes that say how to read an element. Class ids and tracking levels are not among them: the code that reads
// knows which class it expects, so nothing that a file claims about them can mislead it.
struct XmlStartTag {
    std::optional<unsigned> mClassVersion;
    bool mIsNullPointer = false;
    std::string_view mObjectId;
    // Not empty for a pointer to an object that was stored earlier.
    std::string_view mObjectReference;
};

// Steps through the elements of a Boost.Serialization XML archive. This is no general XML parser, and none would do:
// Boost writes control characters and broken UTF-8 as they are. Anything unexpected throws XmlError.
class XmlReader {
public:
    // Reads the archive's header. The text must outlive the reader.
    explicit XmlReader(std::string_view text);

    bool IsNext(std::string_view name);
    XmlStartTag Open(std::string_view name);
    void Close(std::string_view name);

    // The content of the open element: as it stands, with its escapes undone, and decoded from base 64.
    std::string_view ReadRawText();
    std::string ReadText();
    void ReadBinary(std::span<std::byte> bytes);

    // Reads the closing root tag.
    void Finish();

    std::size_t GetBytesLeft() const { return mRest.size(); }

    [[noreturn]] void Fail(const std::string& problem) const;

private:
    struct Attribute {
        std::string_view mName;
        std::string_view mValue;
    };

    void OpenName(std::string_view name);
    std::optional<Attribute> ReadAttribute();
    void SkipSpace();
    bool Skip(std::string_view expected);
    std::string_view ReadPast(char end);

    std::size_t mSize;
    std::string_view mRest;
};
