// The hand-off passes every record to its sinks on a thread of its own:
// each sink hears every record once, in the order written, the last
// partly filled block included, and a sink's failure reaches the writer.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/mkdb/record_hand_off.h"

namespace vx {
namespace {

mkdb::IndexFields fieldsOf(std::uint32_t record) { return {record, record + 1, record + 2, record + 3, 0, 0, 0}; }

std::string bytesOf(std::uint32_t record) { return std::string(record % 7, 'x') + std::to_string(record); }

TEST(RecordHandOff, EverySinkHearsEveryRecordOnceInOrder) {
    struct Case {
        const char* label;
        std::uint32_t records;
        bool fields;
        bool bytes;
    };
    // Block sizes are a few thousand records: none, less than one block,
    // many blocks and a part; either sink alone.
    const Case cases[] = {
        {"nothing", 0, true, true},           {"one record", 1, true, true},       {"many blocks", 50'001, true, true},
        {"fields only", 20'000, true, false}, {"bytes only", 20'000, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::uint32_t> heardFields;
        std::vector<std::string> heardBytes;
        bool fieldsRight = true;
        mkdb::RecordSink fieldSink;
        mkdb::RecordBytesSink byteSink;
        if (c.fields) {
            fieldSink = [&](std::uint32_t record, const mkdb::IndexFields& fields) {
                heardFields.push_back(record);
                fieldsRight = fieldsRight && fields.town == record && fields.phone == record + 3;
            };
        }
        if (c.bytes) {
            byteSink = [&](std::uint32_t record, std::string_view bytes) {
                heardBytes.push_back(std::to_string(record) + ":" + std::string(bytes));
            };
        }
        mkdb::RecordHandOff handOff(fieldSink, byteSink);
        const mkdb::RecordSink sink = handOff.sink();
        const mkdb::RecordBytesSink bytesSink = handOff.bytesSink();
        EXPECT_EQ(static_cast<bool>(sink), c.fields);
        EXPECT_EQ(static_cast<bool>(bytesSink), c.bytes);
        for (std::uint32_t r = 0; r < c.records; ++r) {
            if (bytesSink) bytesSink(r, bytesOf(r));
            if (sink) sink(r, fieldsOf(r));
        }
        handOff.finish();

        std::vector<std::uint32_t> expectedFields;
        std::vector<std::string> expectedBytes;
        for (std::uint32_t r = 0; r < c.records; ++r) {
            if (c.fields) expectedFields.push_back(r);
            if (c.bytes) expectedBytes.push_back(std::to_string(r) + ":" + bytesOf(r));
        }
        EXPECT_EQ(heardFields, expectedFields);
        EXPECT_EQ(heardBytes, expectedBytes);
        EXPECT_TRUE(fieldsRight);
    }
}

TEST(RecordHandOff, ASinkThatThrowsIsToldWhenTheWriterFinishes) {
    mkdb::RecordHandOff handOff(
        [](std::uint32_t record, const mkdb::IndexFields&) {
        if (record == 9000) throw std::runtime_error("sink failed");
        },
        {});
    const mkdb::RecordSink sink = handOff.sink();
    // Records after the failure are still taken without blocking the writer.
    for (std::uint32_t r = 0; r < 40'000; ++r) sink(r, fieldsOf(r));
    EXPECT_THROW(handOff.finish(), std::runtime_error);
}

}  // namespace
}  // namespace vx
