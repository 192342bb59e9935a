#include "output/print/listing_writer.h"

#include "output/layouts/delimited_ascii.h"
#include "output/layouts/fixed_length.h"
#include "output/layouts/galley.h"
#include "output/layouts/mailing_label.h"

namespace vx {

void appendListingText(OutputLayout layout, std::uint32_t spacing, const ListingRecord& listing, BudgetString& out) {
    switch (layout) {
    case OutputLayout::Galley: out += formatGalley(listing); break;
    case OutputLayout::MailingLabel: out += formatMailingLabel(listing); break;
    case OutputLayout::DelimitedAscii: appendDelimitedAscii(listing, out); break;
    case OutputLayout::BusinessCard: out += formatBusinessCard(listing); break;
    case OutputLayout::FixedLength:
        out += formatFixedLength(listing);
        return;  // records follow each other without any separator
    }
    out.append(spacing, '\n');
}

ListingWriter::ListingWriter(platform::OutputFile& file, OutputLayout layout, std::uint32_t spacing)
    : file_(file), layout_(layout), spacing_(spacing) {
    buffer_.reserve(kBufferBytes + 1024);
}

bool ListingWriter::write(const ListingRecord& listing) {
    if (file_.failed()) return false;
    appendListingText(layout_, spacing_, listing, buffer_);
    listingEnds_.push_back(static_cast<std::uint32_t>(buffer_.size()));
    return buffer_.size() < kBufferBytes || flush();
}

bool ListingWriter::writeMade(std::string_view text, std::span<const std::uint32_t> ends) {
    if (!flush()) return false;
    const std::size_t taken = text.empty() ? 0 : file_.write(text.data(), text.size());
    for (std::uint32_t end : ends) {
        if (end > taken) break;
        ++written_;
    }
    return !file_.failed();
}

bool ListingWriter::flush() {
    const std::size_t taken = buffer_.empty() ? 0 : file_.write(buffer_.data(), buffer_.size());
    for (std::uint32_t end : listingEnds_) {
        if (end > taken) break;
        ++written_;
    }
    buffer_.clear();
    listingEnds_.clear();
    return !file_.failed();
}

}  // namespace vx
