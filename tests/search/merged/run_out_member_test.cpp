// A member that answered that it has nothing more on one side is not asked
// again on that side until a seek or a new start. The members here can
// deliver again after such an answer, as a scan that stopped at a
// candidate would if asked to go on past it: what lies beyond is no result
// of the search, and must not surface in the merged list.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "search/merged/merged_source.h"
#include "support/fake_source.h"

namespace vx {
namespace {

using Names = std::vector<std::string>;

// Listings in list order, with stops: moving forward onto ">" answers
// false and stays there, the next step forward goes on past it; "<" does
// the same moving backward. A stop is passed over in the other direction.
class StoppingSource : public RecordSource {
public:
    explicit StoppingSource(Names names) : names_(std::move(names)) {}

    SourceType type() const override { return SourceType::Format2; }
    void start(const ListingRecord*, SearchKind) override {}
    SearchKind query(ListingRecord& out) const override {
        out.clear();
        return SearchKind::Search;
    }
    bool first(ListingRecord& out) override {
        position_ = -1;
        return next(out);
    }
    bool next(ListingRecord& out) override { return step(+1, ">", "<", out); }
    bool previous(ListingRecord& out) override { return step(-1, "<", ">", out); }
    int seek(ListingRecord& record, bool) override {
        position_ = record.valid ? record.recordNumber() : size();
        if (record.valid) deliver(record);
        return position_;
    }
    std::int32_t dateStamp() override { return 0; }

private:
    int size() const { return static_cast<int>(names_.size()); }

    bool step(int direction, const char* stop, const char* passed, ListingRecord& out) {
        out.valid = 0;
        for (;;) {
            position_ += direction;
            if (position_ < 0 || position_ >= size()) {
                position_ = position_ < 0 ? -1 : size();
                return false;
            }
            if (names_[position_] == stop) return false;
            if (names_[position_] != passed) return deliver(out);
        }
    }
    bool deliver(ListingRecord& out) {
        ListingRecord listing = test::namedListing(names_[position_].c_str());
        std::memcpy(&out, &listing, offsetof(ListingRecord, sourceIndexBytes));
        out.setRecordNumber(position_);
        out.valid = 1;
        return true;
    }

    Names names_;
    int position_ = -1;
};

struct RunOutCase {
    const char* what;
    std::vector<Names> members;
    const char* moves;  // F first, N next, P previous
    Names expected;     // "NAME/member", or "-" for false
    Names literal;      // with every member asked again
};

void PrintTo(const RunOutCase& c, std::ostream* out) { *out << c.what; }

class RunOutMember : public testing::TestWithParam<RunOutCase> {};

TEST_P(RunOutMember, TakesNoPartOnTheSideItRanOut) {
    const RunOutCase& c = GetParam();
    ASSERT_NE(c.expected, c.literal);
    MergedSource merged;
    for (const Names& names : c.members) merged.add(std::make_unique<StoppingSource>(names));
    ListingRecord query;
    query.clear();
    merged.start(&query, SearchKind::Search);
    Names delivered;
    ListingRecord r;
    r.clear();
    for (const char* move = c.moves; *move != 0; ++move) {
        bool found = *move == 'F' ? merged.first(r) : *move == 'N' ? merged.next(r) : merged.previous(r);
        delivered.push_back(found ? std::string(r.name) + "/" + std::to_string(r.sourceIndex()) : "-");
    }
    EXPECT_EQ(delivered, c.expected);

    // A new start lets every member take part again.
    merged.start(&query, SearchKind::Search);
    ASSERT_TRUE(merged.first(r));
    EXPECT_EQ(std::string(r.name), c.expected.front().substr(0, c.expected.front().find('/')));
}

INSTANTIATE_TEST_SUITE_P(Cases, RunOutMember,
                         testing::Values(RunOutCase{"one member, forward",
                                                    {{"ADAMS", ">", "CLARK"}},
                                                    "FNN",
                                                    {"ADAMS/0", "-", "-"},
                                                    {"ADAMS/0", "-", "CLARK/0"}},
                                         RunOutCase{"forward, while another member goes on",
                                                    {{"ADAMS", ">", "ZED"}, {"BAKER", "CLARK"}},
                                                    "FNNNN",
                                                    {"ADAMS/0", "BAKER/1", "CLARK/1", "-", "-"},
                                                    {"ADAMS/0", "BAKER/1", "CLARK/1", "ZED/0", "-"}},
                                         RunOutCase{"one member, backward",
                                                    {{"ADAMS", "<", "CLARK"}},
                                                    "FNPP",
                                                    {"ADAMS/0", "CLARK/0", "-", "-"},
                                                    {"ADAMS/0", "CLARK/0", "-", "ADAMS/0"}},
                                         // The member that ran out forward comes back on its last listing,
                                         // which lies before CLARK.
                                         RunOutCase{"backward, beside a member that ran out forward",
                                                    {{"BAKER"}, {"ALLEN", "<", "CLARK"}},
                                                    "FNNPP",
                                                    {"ALLEN/1", "BAKER/0", "CLARK/1", "BAKER/0", "-"},
                                                    {"ALLEN/1", "BAKER/0", "CLARK/1", "-", "ALLEN/1"}}));

}  // namespace
}  // namespace vx
