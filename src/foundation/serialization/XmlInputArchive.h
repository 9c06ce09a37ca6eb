#pragma once

#include "foundation/NumberText.h"
#include "foundation/serialization/Stored.h"
#include "foundation/serialization/XmlReader.h"

#include <boost/mpl/bool.hpp>
#include <boost/serialization/binary_object.hpp>
#include <boost/serialization/serialization.hpp>

#include <charconv>
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

// Reads what boost::archive::xml_oarchive writes, by driving the same `serialize` members. Boost's own reader cannot be
// given a file from outside: it trusts class ids, object ids and counts, and its destructor ends the process when the
// closing root tag is missing. Here every fault is an XmlError, and no count allocates more than the text holds.
//
// After an error, what was read whole has been stored and the rest is untouched; a container holds its whole items.
// Pointers may be null and enumerations out of range: checking what the values mean is the caller's part.
class XmlInputArchive {
public:
    using is_loading = boost::mpl::true_;
    using is_saving = boost::mpl::false_;

    // The text must outlive the archive.
    explicit XmlInputArchive(std::string_view text) : mReader(text) {}

    template <class T>
    XmlInputArchive& operator&(const boost::serialization::nvp<T>& element)
    {
        Read(element.name(), element.value());
        return *this;
    }

    // Throws unless the archive ends here.
    void Finish() { mReader.Finish(); }

    // For a record that sizes storage by a stored number.
    std::size_t GetBytesLeft() const { return mReader.GetBytesLeft(); }

private:
    template <class T>
    void Read(std::string_view name, T& value)
    {
        const XmlStartTag tag = mReader.Open(name);
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::same_as<T, std::string>) {
            // Without its closing tag a value may have been cut short.
            T whole = ReadValue<T>();
            mReader.Close(name);
            value = std::move(whole);
        } else {
            ReadContent(tag, value);
            mReader.Close(name);
        }
    }

    template <class T>
    T ReadValue()
    {
        if constexpr (std::same_as<T, std::string>) {
            return mReader.ReadText();
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(ReadValue<int>());
        } else if constexpr (std::same_as<T, bool>) {
            const unsigned number = ReadValue<unsigned>();
            if (number > 1)
                mReader.Fail("invalid flag");
            return number == 1;
        } else {
            const std::string_view text = WithoutPlusSign(Trimmed(mReader.ReadRawText()));
            // Older finders hold negative state numbers in unsigned elements.
            if (std::same_as<T, std::uint32_t> && (text == "-1" || text == "-2"))
                return static_cast<T>(*ParseInteger<int>(text));
            T number{};
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (error != std::errc{} || end != text.data() + text.size())
                mReader.Fail("invalid number");
            return number;
        }
    }

    // Only the first element of each class carries the version.
    template <class Record>
    void ReadContent(const XmlStartTag& tag, Record& record)
    {
        unsigned& version = mClassVersions[typeid(Record)];
        version = tag.mClassVersion.value_or(version);
        boost::serialization::serialize_adl(*this, record, version);
    }

    template <class First, class Second>
    void ReadContent(const XmlStartTag&, std::pair<First, Second>& pair)
    {
        Read("first", pair.first);
        Read("second", pair.second);
    }

    template <class Item>
    void ReadContent(const XmlStartTag&, std::vector<Item>& items)
    {
        ReadItems<Item>(items);
    }

    template <class Item>
    void ReadContent(const XmlStartTag&, std::set<Item>& items)
    {
        ReadItems<Item>(items);
    }

    template <class Key, class Value>
    void ReadContent(const XmlStartTag&, std::map<Key, Value>& items)
    {
        ReadItems<std::pair<Key, Value>>(items);
    }

    template <class Item, class Container>
    void ReadItems(Container& items)
    {
        std::uint64_t count = 0;
        Read("count", count);
        if (unsigned itemVersion = 0; mReader.IsNext("item_version"))
            Read("item_version", itemVersion);
        items.clear();
        for (; count > 0; --count) {
            Item item{};
            Read("item", item);
            items.insert(items.end(), std::move(item));
        }
    }

    // In the stored form of a plain pointer.
    template <class T>
    void ReadContent(const XmlStartTag& tag, std::unique_ptr<T>& pointer)
    {
        if (!tag.mObjectReference.empty())
            mReader.Fail("an object has two owners");
        pointer = tag.mIsNullPointer ? nullptr : std::make_unique<T>();
        if (pointer)
            ReadContent(tag, *pointer);
    }

    template <class T>
    void ReadContent(const XmlStartTag&, std::shared_ptr<T>& pointer)
    {
        const XmlStartTag tag = mReader.Open("px");
        if (tag.mIsNullPointer) {
            pointer = nullptr;
        } else if (tag.mObjectReference.empty()) {
            pointer = std::make_shared<T>();
            ReadContent(tag, *pointer);
            mSharedObjects[{typeid(T), tag.mObjectId}] = pointer;
        } else {
            const auto earlier = mSharedObjects.find({typeid(T), tag.mObjectReference});
            if (earlier == mSharedObjects.end())
                mReader.Fail("unknown object");
            pointer = std::static_pointer_cast<T>(earlier->second);
        }
        mReader.Close("px");
    }

    template <class Block>
    requires std::same_as<std::remove_const_t<Block>, boost::serialization::binary_object>
    void ReadContent(const XmlStartTag&, Block& block)
    {
        mReader.ReadBinary({static_cast<std::byte*>(const_cast<void*>(block.m_t)), block.m_size});
    }

    XmlReader mReader;
    std::map<std::type_index, unsigned> mClassVersions;
    std::map<std::pair<std::type_index, std::string_view>, std::shared_ptr<void>> mSharedObjects;
};
