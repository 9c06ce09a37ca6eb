#pragma once

#include "core/files/archive/PortableFormat.h"
#include "foundation/serialization/Stored.h"

#include <boost/mpl/bool.hpp>
#include <boost/serialization/binary_object.hpp>
#include <boost/serialization/serialization.hpp>

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

// Reads what portable_oarchive writes, and the framing of older library versions. Boost's own reader cannot be given a
// file from outside, since it trusts class ids, object ids and counts. Here the code that reads decides the class, the
// ids must be the ones that the writer has to give, and no count or length may exceed the bytes that remain.
//
// What it reads may take far more memory than the file's bytes, and the system may end the program before it refuses
// any of it, so the memory that texts and lists take is asked of the memory guard as it grows: std::bad_alloc when the
// guard refuses it.
//
// Every fault is a boost::archive::archive_exception, after which the archive cannot be used any more. Pointers may be
// null and enumerations out of range: checking what the values mean is the caller's part.
class portable_iarchive {
public:
    using is_loading = boost::mpl::true_;
    using is_saving = boost::mpl::false_;

    // The stream must be able to seek, which is how its length is found.
    explicit portable_iarchive(std::istream& stream, unsigned flags = 0);

    template <class T>
    portable_iarchive& operator&(const boost::serialization::nvp<T>& element)
    {
        Read(element.value());
        return *this;
    }

    template <std::integral Integer>
    void load(Integer& value)
    {
        value = Load<Integer>();
    }
    void load(bool& value);
    void load(double& value);
    void load(std::string& text);
    void load_binary(void* data, std::size_t size);

private:
    template <std::integral Integer>
    Integer Load()
    {
        return static_cast<Integer>(ReadInteger(sizeof(Integer), std::is_signed_v<Integer>));
    }

    template <class T>
    void Read(T& value)
    {
        if constexpr (std::is_enum_v<T>)
            value = static_cast<T>(Load<std::int32_t>());
        else if constexpr (std::is_arithmetic_v<T> || std::same_as<T, std::string>)
            load(value);
        else if constexpr (std::same_as<T, boost::serialization::binary_object>)
            load_binary(const_cast<void*>(value.m_t), value.m_size);
        else
            ReadContent(value, BeginObject(typeid(T), PortableFormat::kHasClassInformation<T>));
    }

    // In the stored form of a plain pointer.
    template <class T>
    void Read(std::unique_ptr<T>& pointer)
    {
        pointer = BeginPointer(typeid(T)) ? std::make_unique<T>() : nullptr;
        if (pointer)
            Read(*pointer);
    }

    template <class Record>
    void ReadContent(Record& record, unsigned version)
    {
        boost::serialization::serialize_adl(*this, record, version);
    }

    template <class First, class Second>
    void ReadContent(std::pair<First, Second>& pair, unsigned /*version*/)
    {
        Read(pair.first);
        Read(pair.second);
    }

    template <class Item>
    void ReadContent(std::vector<Item>& items, unsigned /*version*/)
    {
        ReadItems<Item>(items);
    }

    template <class Item>
    void ReadContent(std::set<Item>& items, unsigned /*version*/)
    {
        ReadItems<Item>(items);
    }

    template <class Key, class Value>
    void ReadContent(std::map<Key, Value>& items, unsigned /*version*/)
    {
        ReadItems<std::pair<Key, Value>>(items);
    }

    template <class T>
    void ReadContent(std::shared_ptr<T>& pointer, unsigned /*version*/)
    {
        std::unique_ptr<T> object;
        Read(object);
        pointer = std::move(object);
    }

    // The container grows with what is really there, never by what the count promises.
    template <class Item, class Container>
    void ReadItems(Container& items)
    {
        constexpr bool kIsArray = std::same_as<Container, std::vector<Item>>;
        // A tree keeps a node beside each item.
        constexpr std::uint64_t kItemBytes = sizeof(Item) + (kIsArray ? 0 : 32);
        items.clear();
        for (std::uint32_t count = BeginItems(!std::same_as<Item, bool>); count > 0; --count) {
            // An array that is full moves what it holds into twice the room, both of which it holds meanwhile.
            if constexpr (kIsArray && !std::same_as<Item, bool>) {
                if (items.size() == items.capacity())
                    Take(items.size() * sizeof(Item));
            }
            Take(kItemBytes);
            Item item{};
            Read(item);
            items.insert(items.end(), std::move(item));
        }
    }

    struct ClassState {
        int mId;
        bool mHasPreamble = false;
        bool mIsTracked = false;
        unsigned mVersion = 0;
    };

    void RequireBytes(std::uint64_t count) const;
    // Memory that the reading is about to take.
    void Take(std::uint64_t bytes);
    std::int8_t ReadByte();
    std::uint64_t ReadInteger(int width, bool isSigned);
    bool ReadTrackingFlag();
    unsigned ReadClassVersion();
    int ReadClassId();

    ClassState& Register(std::type_index type);
    // Returns the stored version of the class.
    unsigned BeginObject(std::type_index type, bool hasClassInformation);
    // False for a null pointer; otherwise the object follows, as it would by value.
    bool BeginPointer(std::type_index type);
    // Returns the count.
    std::uint32_t BeginItems(bool hasItemVersion);

    std::streambuf& mBuffer;
    const unsigned mFlags;
    std::uint64_t mBytesLeft;
    std::uint16_t mLibraryVersion = 3; // That of an archive without a header.
    std::map<std::type_index, ClassState> mClasses;
    std::uint32_t mTrackedObjectCount = 0;
    std::uint64_t mUntoldBytes = 0; // taken, and not yet asked of the guard
};
