#pragma once

#include "core/files/archive/PortableFormat.h"
#include "foundation/serialization/Stored.h"

#include <boost/mpl/bool.hpp>
#include <boost/serialization/binary_object.hpp>
#include <boost/serialization/serialization.hpp>
#include <boost/serialization/version.hpp>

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

// Writes records through their `serialize` members, framed byte for byte as Boost.Serialization frames them. A class
// is tracked when it is stored through a pointer; no class may be stored both ways, and no object twice.
// After an exception the archive cannot be used any more.
class portable_oarchive {
public:
    using is_loading = boost::mpl::false_;
    using is_saving = boost::mpl::true_;

    explicit portable_oarchive(std::ostream& stream, unsigned flags = 0);

    template <class T>
    portable_oarchive& operator&(const boost::serialization::nvp<T>& element)
    {
        Write(element.const_value());
        return *this;
    }

    template <std::integral Integer>
    void save(Integer value)
    {
        WriteInteger(static_cast<std::uint64_t>(value), std::cmp_less(+value, 0));
    }
    void save(bool value);
    void save(double value);
    void save(const std::string& text);
    void save_binary(const void* data, std::size_t size);

private:
    template <class T>
    static constexpr unsigned VersionOf(const T*)
    {
        return boost::serialization::version<T>::value;
    }
    template <class T>
    static constexpr unsigned VersionOf(const std::shared_ptr<T>*)
    {
        return PortableFormat::kSharedPointerVersion;
    }
    template <class T>
    static constexpr unsigned kVersion = VersionOf(static_cast<const T*>(nullptr));

    template <class T>
    void Write(const T& value)
    {
        if constexpr (std::is_enum_v<T>) {
            save(static_cast<std::int32_t>(value));
        } else if constexpr (std::is_arithmetic_v<T> || std::same_as<T, std::string>) {
            save(value);
        } else if constexpr (std::same_as<T, boost::serialization::binary_object>) {
            save_binary(value.m_t, value.m_size);
        } else {
            BeginObject(typeid(T), kVersion<T>, PortableFormat::kHasClassInformation<T>);
            WriteContent(value);
        }
    }

    // The one member that reads and writes a record cannot be const.
    template <class Record>
    void WriteContent(const Record& record)
    {
        boost::serialization::serialize_adl(*this, const_cast<Record&>(record), kVersion<Record>);
    }

    template <class First, class Second>
    void WriteContent(const std::pair<First, Second>& pair)
    {
        Write(pair.first);
        Write(pair.second);
    }

    template <class Item>
    void WriteContent(const std::vector<Item>& items)
    {
        WriteItems(items);
    }

    template <class Item>
    void WriteContent(const std::set<Item>& items)
    {
        WriteItems(items);
    }

    template <class Key, class Value>
    void WriteContent(const std::map<Key, Value>& items)
    {
        WriteItems(items);
    }

    template <class T>
    void WriteContent(const std::shared_ptr<T>& pointer)
    {
        BeginPointer(typeid(T), kVersion<T>, pointer == nullptr);
        if (pointer)
            WriteContent(*pointer);
    }

    template <class Container>
    void WriteItems(const Container& items)
    {
        using Item = typename Container::value_type;
        save(static_cast<std::uint32_t>(items.size()));
        if constexpr (!std::same_as<Item, bool>)
            save(kVersion<Item>);
        for (const Item& item : items)
            Write(item);
    }

    struct ClassState {
        std::uint16_t mId;
        bool mHasPreamble = false;
    };

    void WriteInteger(std::uint64_t bits, bool isNegative);
    ClassState& Register(std::type_index type);
    void WritePreambleOnce(ClassState& state, bool isTracked, unsigned version);
    void BeginObject(std::type_index type, unsigned version, bool hasClassInformation);
    void BeginPointer(std::type_index type, unsigned version, bool isNull);

    std::streambuf& mBuffer;
    const unsigned mFlags;
    std::map<std::type_index, ClassState> mClasses;
    std::uint32_t mTrackedObjectCount = 0;
};
