#include "acquisition/devices/firmware/FirmwareImages.h"
#include "acquisition/devices/firmware/HexFileHelper.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>
#include <set>

using testing::ElementsAre;

TEST(HexFileHelper, ReadsRecordsUpToTheEndOfFile)
{
    const char* const lines[] = {":0312F000AB00ff51", ":0100000042FF", ":00000001FF", "never read"};
    const std::vector<HexRecord> records = HexFileHelper::GetDataRecords(lines);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].mAddress, 0x12F0);
    EXPECT_THAT(records[0].mData, ElementsAre(0xAB, 0x00, 0xFF));
    EXPECT_THAT(records[1].mData, ElementsAre(0x42)) << "a wrong checksum is not looked at";
}

TEST(HexFileHelperDeathTest, AMalformedLineIsABrokenBuild)
{
    for (const char* line :
         {"0100000042BD", ":0100000042B", ":020000040000FA", ":0200000042BC", ":01000000G2BD", ":00"})
        EXPECT_EXIT(HexFileHelper::GetDataFromHexFileString(line), testing::ExitedWithCode(1), "hex file") << line;
}

TEST(HexFileHelper, ChecksumIsCrc8GsmA)
{
    const std::string_view check = "123456789";
    EXPECT_EQ(HexFileHelper::ComputeCrc8(std::vector<std::uint8_t>(check.begin(), check.end())), 0x37);
    EXPECT_EQ(HexFileHelper::ComputeCrc8({}), 0);
}

TEST(FirmwareImages, AreWellFormedAndDistinct)
{
    std::set<std::uint16_t> productIds;
    for (const DeviceType type : {DeviceType::Unprogrammed, DeviceType::Vorsk, DeviceType::Vorsk16}) {
        productIds.insert(FirmwareImages::GetUsbDeviceClass(type).mProductId);
        const HexFileLines lines = FirmwareImages::GetHexFileLines(type);
        for (const char* line : lines) {
            const std::vector<std::uint8_t> bytes = HexFileHelper::ConvertHexStringToByteArray(line + 1);
            EXPECT_EQ(std::accumulate(bytes.begin(), bytes.end(), 0) % 256, 0) << line;
        }

        const std::vector<HexRecord> records = HexFileHelper::GetDataRecords(lines);
        EXPECT_EQ(records.size() + 1, lines.size());
        std::set<std::size_t> addresses;
        for (const HexRecord& record : records) {
            EXPECT_THAT(record.mData.size(), testing::AllOf(testing::Ge(1u), testing::Le(16u)));
            for (std::size_t i = 0; i < record.mData.size(); ++i)
                EXPECT_TRUE(addresses.insert(record.mAddress + i).second) << "records overlap";
        }
    }
    EXPECT_EQ(productIds.size(), 3u);
    EXPECT_FALSE(std::ranges::equal(FirmwareImages::GetBitstream(false), FirmwareImages::GetBitstream(true)));
}
