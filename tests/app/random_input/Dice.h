#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>

// Seeded choices.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : mEngine(seed) {}

    // Both ends included.
    int Between(int lowest, int highest) { return std::uniform_int_distribution(lowest, highest)(mEngine); }
    bool OneIn(int count) { return Between(1, count) == 1; }

    template <class Range>
    auto Pick(const Range& choices)
    {
        return *std::next(std::begin(choices), Between(0, static_cast<int>(std::size(choices)) - 1));
    }
    template <class Value>
    Value Pick(std::initializer_list<Value> choices)
    {
        return Pick<std::initializer_list<Value>>(choices);
    }

    // An index, each as likely as its weight says.
    template <class Range>
    std::size_t Weighted(const Range& weights)
    {
        return std::discrete_distribution<std::size_t>(std::begin(weights), std::end(weights))(mEngine);
    }

private:
    std::mt19937 mEngine;
};
