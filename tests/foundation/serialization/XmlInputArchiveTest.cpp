#include "foundation/serialization/XmlInputArchive.h"

#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <gmock/gmock.h>

#include <numeric>
#include <sstream>

namespace {

struct Block {
    static constexpr unsigned kClassVersion = 3;
    template <class Archive>
    void serialize(Archive& archive, unsigned version)
    {
        mVersionSeen = version;
        VORSK_STORE(archive, mText);
        auto data = boost::serialization::make_binary_object(mBytes.data(), mBytes.size());
        VORSK_STORE(archive, data);
    }

    unsigned mVersionSeen = 0;
    std::string mText;
    std::array<std::uint8_t, 100> mBytes{};
};

template <class T>
T Read(const std::string& element)
{
    const std::string text =
        R"(<boost_serialization signature="serialization::archive" version="10">)" + element + "</boost_serialization>";
    XmlInputArchive archive(text);
    T value{};
    Store(archive, "v", value);
    archive.Finish();
    return value;
}

} // namespace

TEST(XmlInputArchive, ReadsWhatBoostWrites)
{
    const auto shared = std::make_shared<Block>();
    shared->mText = " <&>\"' \r\n\t\x01\xFF\xC2\xB5 ";
    std::iota(shared->mBytes.begin(), shared->mBytes.end(), std::uint8_t{200});
    const std::vector<std::shared_ptr<Block>> written{shared, nullptr, std::make_shared<Block>(), shared};
    std::ostringstream stream;
    {
        boost::archive::xml_oarchive archive(stream);
        Store(archive, "blocks", written);
    }

    const std::string text = stream.str();
    XmlInputArchive archive(text);
    std::vector<std::shared_ptr<Block>> blocks;
    Store(archive, "blocks", blocks);
    archive.Finish();

    ASSERT_THAT(blocks, testing::ElementsAre(testing::NotNull(), nullptr, testing::NotNull(), blocks.at(0)));
    EXPECT_EQ(blocks[0]->mText, shared->mText);
    EXPECT_EQ(blocks[0]->mBytes, shared->mBytes);
    EXPECT_EQ(blocks[2]->mVersionSeen, 3u);
}

TEST(XmlInputArchive, ReadsWhatAnEditorMayHaveLeft)
{
    EXPECT_EQ(Read<std::string>("<v>&#181;s &#x41;</v >"), "\xC2\xB5s A");
    EXPECT_EQ(Read<std::vector<int>>("\r\n<v>\r\n<count> 1 </count>\r\n<item>-5</item></v>"), std::vector{-5});
}

TEST(XmlInputArchive, RefusesWhatItCannotTrust)
{
    EXPECT_THROW(XmlInputArchive(R"(<boost_serialization signature="other">)"), XmlError);
    EXPECT_THROW(Read<int>("<w>1</w>"), XmlError);
    EXPECT_THROW(Read<int>("<v>1</w>"), XmlError);
    EXPECT_THROW(Read<int>("<v>1</v><extra>2</extra>"), XmlError);
    EXPECT_THROW(Read<std::uint8_t>("<v>256</v>"), XmlError);
    EXPECT_THROW(Read<bool>("<v>2</v>"), XmlError);
    EXPECT_THROW(Read<std::string>("<v>&what;</v>"), XmlError);
    EXPECT_THROW(Read<std::vector<int>>("<v><count>18446744073709551615</count><item>1</item></v>"), XmlError);
    EXPECT_THROW(Read<std::shared_ptr<Block>>(R"(<v><px object_id_reference="_7"></px></v>)"), XmlError);
    EXPECT_THROW(Read<Block>("<v><mText></mText><data>AAAA</data></v>"), XmlError);
}
