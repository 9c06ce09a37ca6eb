#pragma once

// All that a record needs in order to be stored, without Boost's heavy headers. A record declares
//
//     static constexpr unsigned kClassVersion = 11;
//     template <class Archive> void serialize(Archive& archive, unsigned version) { VORSK_STORE(archive, mField); }
//
// and that one member reads and writes it in every archive. An archive finds the current version in
// boost::serialization::version<T>::value and its direction is Archive::is_loading::value.

#include <boost/core/nvp.hpp>

namespace boost::serialization {

template <class T>
struct version;

template <class T>
requires requires
{
    T::kClassVersion;
}
struct version<T> {
    static constexpr int value = T::kClassVersion;
};

} // namespace boost::serialization

// Reads or writes `value` as the element `name`.
template <class Archive, class T>
void Store(Archive& archive, const char* name, T& value)
{
    archive.operator&(boost::make_nvp(name, value));
}

// Reads or writes a member as the element of the same name.
#define VORSK_STORE(archive, member) ::Store(archive, #member, member)
