#include "data/Levels.h"

#include "TestSupport.h"

#include <QString>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>

using namespace moravel::data;

namespace {

// The value at `rank` of the values sorted from the highest down.
template <typename T> T sortedAt(std::vector<T> values, std::size_t rank) {
    std::sort(values.begin(), values.end(), std::greater<>());
    return values[rank];
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(Levels, TheValueFromTheTopIsTheOneASortPlacesThere) {
    struct Case {
        std::vector<int> values;
        std::size_t rank;
        int expected;
    } cases[] = {
        {{5}, 0, 5},
        {{700, 650, 700, 710, 650}, 0, 710},
        {{700, 650, 700, 710, 650}, 1, 700},
        {{700, 650, 700, 710, 650}, 2, 700},
        {{700, 650, 700, 710, 650}, 3, 650},
        {{700, 650, 700, 710, 650}, 4, 650},
        {{-5, 3, -5, 0}, 1, 0},
        {{-5, 3, -5, 0}, 3, -5},
        // Spread too far to be counted: sorted instead.
        {{0, 5000, 10, 30000}, 1, 5000},
        {{0, 5000, 10, 30000}, 2, 10},
        {{INT_MIN, INT_MAX, 0}, 1, 0},
        {{INT_MIN, INT_MAX, 0}, 2, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueFromTop(c.values.data(), c.values.data() + c.values.size(), c.rank), c.expected)
            << "rank " << c.rank << " of " << c.values.size();

    // Ten minutes of seconds, and a span just inside and just outside what is counted: every rank.
    std::mt19937 random(20240401);
    for (const auto& [low, high] :
         {std::pair{300, 900}, std::pair{0, 2047}, std::pair{-100, 1948}, std::pair{0, 2048}}) {
        std::uniform_int_distribution<int> level(low, high);
        std::vector<std::int16_t> seconds(600);
        for (auto& s : seconds)
            s = static_cast<std::int16_t>(level(random));
        seconds[0] = static_cast<std::int16_t>(low);
        seconds[1] = static_cast<std::int16_t>(high);
        for (std::size_t rank = 0; rank < seconds.size(); ++rank)
            ASSERT_EQ(valueFromTop(seconds.data(), seconds.data() + seconds.size(), rank),
                      sortedAt(seconds, rank))
                << "rank " << rank << " of levels " << low << ".." << high;
    }
}

TEST(Levels, TheEnergyOfALevelIsWhatPowGives) {
    // Levels as the files give them, read from their text, and levels that are no whole tenth.
    for (int t = -20; t <= 2100; ++t) {
        const double level = QStringLiteral("%1%2.%3")
                                 .arg(t < 0 ? QStringLiteral("-") : QString())
                                 .arg(std::abs(t) / 10)
                                 .arg(std::abs(t) % 10)
                                 .toDouble();
        EXPECT_TRUE(sameBits(levelEnergy(level), std::pow(10.0, level / 10))) << level;
    }
    for (const double level : {65.25, 0.05, 204.75, 1e-300, 1e300, -0.0})
        EXPECT_TRUE(sameBits(levelEnergy(level), std::pow(10.0, level / 10))) << level;
    EXPECT_EQ(levelEnergy(70.0), 1e7);
}
