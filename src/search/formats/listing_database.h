// What the three database formats share: the files of one database, the
// stored query and kind, the scan plan, the position, and the scan in name
// order (the order of the main record file).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "search/database/database_files.h"
#include "search/formats/scan_plan.h"
#include "search/record_source.h"
#include "search/sounds/record_runs.h"
#include "search/sounds/sound_index.h"
#include "search/sounds/sounds_like_name.h"

namespace vx {

class BlockNameFilter;

class ListingDatabase : public RecordSource {
public:
    ~ListingDatabase() override;

    SearchKind query(ListingRecord& out) const override;
    std::int32_t dateStamp() override;

    // The scan in name order. A format with secondary indexes scans one of
    // them instead when its query picks one.
    bool first(ListingRecord& out) override { return firstByName(out); }
    bool next(ListingRecord& out) override { return stepByName(out, +1); }
    bool previous(ListingRecord& out) override { return stepByName(out, -1); }
    // Positions on the record's own listing, outside any index, or after
    // the last listing for an invalid record. Gives the position, or with
    // decoding 1 for a delivered listing and 0 otherwise.
    int seek(ListingRecord& record, bool decode) override;
    ScanEnd endReason() const override { return end_; }
    bool metDamage() const override { return damaged_; }

    // The number of listings the started search would deliver, counted
    // without reading them when an index of the database answers every
    // criterion of the query by itself; none when it cannot (the caller
    // then counts what the search delivers). Escape ends the count as it
    // ends a search: with the number counted so far.
    virtual std::optional<std::uint64_t> countFromIndex() { return countBySound(); }

    // The same count for a search in name order that looks for a text inside
    // the names, with the names tested on several threads over disjoint
    // runs of the main file; the candidates are decoded here, in record
    // order. None when the search is of another kind, the file has fewer
    // than minimumListings listings, or threads are not to be had. Escape
    // (polled while a run is still being read) ends the count with the
    // number counted so far. A run that meets a record it cannot rebuild
    // ends the count there, as damage.
    std::optional<std::uint64_t> countInParallel(unsigned threads, std::int32_t minimumListings = 100000);
    // The same count on the calling thread alone, which tests the names a
    // block at a time instead of reading listing after listing; Escape is
    // polled after every chunk of the file.
    std::optional<std::uint64_t> countOnThisThread(std::int32_t minimumListings = 100000);

    // What a decoding on several threads does with the listings.
    struct ParallelDecoding {
        // On the caller, before the threads start: how many runs the main
        // file is cut into (numbered from 0 in file order).
        std::function<void(std::size_t runs)> prepare;
        // On a thread: a listing of the run that decoded, a run's listings
        // in file order. It must neither allocate from the memory budget
        // nor touch state another thread may touch.
        std::function<void(std::size_t run, const ListingRecord& listing)> decoded;
        // On the caller, the runs in file order: every listing of the run
        // has been decoded. False ends the search there.
        std::function<bool(std::size_t run)> done;
    };

    // The listings of a started search that delivers every listing in file
    // order (a Search with an empty query), decoded on `threads` threads
    // over disjoint runs of the main file of at most chunksPerRun chunks
    // each. As on one thread, a listing that does not decode is passed over
    // as damage, and one that cannot be read ends the search after the
    // listings before it. Escape, polled while a run is still being
    // decoded, ends the search (endReason Aborted). False, with no
    // listing handed over, when the search is another, the file has fewer
    // than minimumListings listings, a table is read from a file, or
    // threads (two at the least) are not to be had.
    bool decodeEveryListingInParallel(unsigned threads, std::int32_t minimumListings, std::int32_t chunksPerRun,
                                      const ParallelDecoding& work);

    std::int32_t listingCount() const { return count_; }
    // While set, the counts above add a key for every listing they count
    // (see MatchKeys); null stops it.
    void gatherMatchKeys(MatchKeys* keys) { matchKeys_ = keys; }
    // Listing n decoded whole, outside any search; false when it does not
    // read.
    bool decodeListing(std::int32_t n, ListingRecord& out) { return files_->decode(n, out); }
    // The seven-digit telephone numbers (as numbers) of the listings with
    // the record numbers given, in ascending order: numbers[i] for
    // records[i]. They are read straight from the main file's blocks by a
    // scan on `threads` threads with readers of their own (no table is read,
    // and chunks that hold none of the records are not read), or one record
    // after another when the file is too small for that. False when a
    // listing does not read, or on Escape.
    bool telephoneNumbers(std::span<const std::int32_t> records, std::span<std::uint32_t> numbers, unsigned threads);
    // A second object over the same files, with readers of its own: a count
    // on another thread searches it beside this one's searches.
    std::unique_ptr<ListingDatabase> openAnother() const;
    // The area codes of the database's area-code table (three digits each),
    // once a search has started; none when the format keeps no such table.
    // Listings of databases without an area code in common cannot be equal.
    std::optional<std::vector<std::string>> areaCodes() const;
    // Why the files opened so far are not a whole database (see
    // DatabaseFiles::problem).
    std::string problem() const override { return files_->problem(); }
    // Opens every file of the database at once, for a caller that wants a
    // damaged database refused before any search. False when it has a
    // problem.
    bool openEveryFile() { return files_->openEveryFile(); }
    const ScanPlan& plan() const { return plan_; }
    // Whether the started search looks for names by sound and spelling, and
    // whether the database's sound index gives its candidates (without it
    // every listing is a candidate).
    bool searchesBySound() const { return plan_.soundsLikeGiven; }
    bool soundIndexInUse() const { return candidates_.has_value(); }

protected:
    // Opens the database at basePath (a DOS path without extension): its
    // information and main record files now, every other file when a
    // search first needs it. Missing files open as empty ones.
    ListingDatabase(std::string basePath, DatabaseFormat format);

    // Tests one candidate and, on a match, fills out. Never Aborted.
    virtual Outcome match(std::span<const unsigned char> record, ListingRecord& out) = 0;

    // A Name row that begins with the sounds-like mark: the typed text moves
    // from the query's name into the matcher, and the sound index, when the
    // database has one of its own build, picks the candidates. A mark with
    // no word after it can match nothing.
    void takeSoundsLike();
    // True when a sounds-like search passes over the listing of this name.
    bool soundsLikeRejects(const char* name) {
        if (!plan_.soundsLikeGiven) return false;
        return !soundsLike_ || !soundsLike_->matches(std::string_view(name, strnlen(name, sizeof query_.name)));
    }
    // The count of a sounds-like search that the sound index answers alone:
    // no other row given and nothing typed after the first word.
    std::optional<std::uint64_t> countBySound();

    // Ends the planning of a search: opens the tables every search that
    // delivers listings reads. Once a file the database has opened turns
    // out missing or damaged, the database answers no search: it finds
    // nothing and ends Damaged, and problem() names the file.
    void refuseWhenDamaged();

    // A new search: no damage met yet.
    void beginSearch() {
        damaged_ = false;
        end_ = ScanEnd::EndOfResults;
    }
    // The search met data that does not read: noted once for the whole
    // search. The candidate is passed over.
    Outcome passOverDamage() {
        damaged_ = true;
        return Outcome::NoMatch;
    }

    // Steps onto listing n for the caller's record: reads it and sets its
    // recordNumber, looks for Escape, and tests it with match. A record
    // that cannot be read is damage and ends the scan.
    Outcome examine(std::int32_t n, ListingRecord& out);
    // The Escape check a scan makes before every candidate; the candidate
    // it stops before is left for the next call. A plan that cannot match
    // anything stops at its first candidate without looking, so that no
    // typed key is lost to it.
    bool escapeEndsScan() const { return !plan_.impossible && escapePressed(); }
    // What a scan answers for the outcome that ended it: true for a match;
    // otherwise nothing is delivered and the end reason says why.
    bool answer(Outcome outcome, ListingRecord& out);

    // True when match would surely pass over a candidate whose name lacks
    // the plan's substring (no earlier test of match can stop the scan),
    // so that the scan in name order may test the stored name alone and
    // test only the candidates that hold it.
    virtual bool substringDecidesFirst() const { return false; }
    // True when the started search delivers every listing that decodes,
    // in file order: a Search that gives no criterion at all.
    bool deliversEveryListing() const;
    // The host path of the main record file, for readers of their own.
    std::optional<std::string> mainFileHostPath() const;

    // The scan in name order from the first name not below the stored name.
    bool firstByName(ListingRecord& out);
    // Steps forward (+1) or backward (-1) until a match or a stop.
    bool stepByName(ListingRecord& out, int direction);
    // The same, for a plan whose substring decides first: a candidate whose
    // stored name lacks it is passed over without being matched (the
    // caller's record then holds only its recordNumber and valid 0), and
    // the rest of a block whose names lack it without reading its records
    // one by one: Escape is looked for once for each block passed over and
    // once before each name that holds the substring.
    bool stepBySubstring(ListingRecord& out, int direction);
    // From the position, in the scan's direction, over the records of its
    // block whose stored names lack the substring: true when the position
    // then stands on a record the scan must read (its name holds it, or it
    // does not rebuild, which the read reports as damage; also when the
    // block cannot be had, or the sound index picks the candidates); false
    // when no record of the block that way is to be read, the position then
    // on the last of them.
    bool stepToNameHolder(BlockNameFilter& filter, int direction);
    // Moves the position one step; false (the end of the results) at
    // either end.
    bool stepPosition(int direction);
    // The plan's substring with the top bit of every character set, as the
    // main file spells names; its length.
    std::size_t markedSubstring(unsigned char (&marked)[sizeof(ScanPlan::substring)]) const;

    // Both counts by names: the scan on `threads` threads, 1 being the
    // caller's own.
    std::optional<std::uint64_t> countByNameScan(unsigned threads, std::int32_t minimumListings);

    // The end of the results: false, with the caller's valid flag cleared;
    // Damaged when the search met damage on its way.
    bool endOfResults(ListingRecord& out) {
        out.valid = 0;
        end_ = damaged_ ? ScanEnd::Damaged : ScanEnd::EndOfResults;
        return false;
    }

    std::unique_ptr<DatabaseFiles> files_;
    ListingCodec& codec_;
    MatchKeys* matchKeys_ = nullptr;
    ListingRecord query_{};
    SearchKind kind_ = SearchKind::Search;
    ScanPlan plan_;
    std::int32_t position_ = 0;
    std::int32_t count_ = 0;
    ScanEnd end_ = ScanEnd::EndOfResults;
    bool damaged_ = false;

private:
    // The database's sound index, opened on the first sounds-like search;
    // null when it has none of this build.
    SoundIndex* soundIndex();

    std::optional<SoundsLikeMatcher> soundsLike_;
    std::optional<RecordRuns> candidates_;
    std::unique_ptr<SoundIndex> soundIndex_;
    bool soundIndexTried_ = false;
};

}  // namespace vx
