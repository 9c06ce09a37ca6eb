#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Text built without the heap or any lock, for use while the process is failing. What does not fit is dropped.
template <std::size_t Capacity>
class FixedText {
public:
    FixedText& operator<<(std::string_view text)
    {
        mSize += text.copy(mText.data() + mSize, Capacity - mSize);
        mText[mSize] = '\0';
        return *this;
    }

    FixedText& AppendNumber(std::uint64_t value, std::size_t minimumDigits = 1, int base = 10)
    {
        char digits[64];
        const std::string_view number(digits, std::to_chars(digits, digits + sizeof digits, value, base).ptr);
        for (std::size_t count = number.size(); count < minimumDigits; ++count)
            *this << "0";
        return *this << number;
    }

    void Clear()
    {
        mSize = 0;
        mText[0] = '\0';
    }

    std::string_view View() const { return {mText.data(), mSize}; }
    const char* CString() const { return mText.data(); }

private:
    std::array<char, Capacity + 1> mText{};
    std::size_t mSize = 0;
};
