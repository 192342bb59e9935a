#include "shell/update_notice.h"

#include <string>

#include "base/logical_names.h"

namespace vx {

namespace {
constexpr std::size_t kPhoneRoom = 25;  // the panel's 40 columns less frame, margin and indent
}  // namespace

bool updateNoticeDue(std::int32_t today, std::int32_t databaseStamp) {
    return static_cast<std::uint32_t>(databaseStamp) < static_cast<std::uint32_t>(today) - kUpdateAge;
}

void drawUpdateNotice(Surface& panel, std::string_view distributorPhone) {
    panel.drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
    panel.drawText(" An updated version of this", 7, 2, attr::kNotice);
    panel.drawText(" database is now available.", 7, 3, attr::kNotice);
    panel.drawText("Contact your dealer or Mirtal", 7, 5, attr::kNotice);
    panel.drawText("  for more information.", 7, 6, attr::kNotice);
    // The line stays inside the panel's frame whatever the setting holds.
    const std::string phoneLine = "     " + std::string(distributorPhone.substr(0, kPhoneRoom));
    panel.drawText(phoneLine.c_str(), 7, 7, attr::kNotice);
}

bool checkForUpdateNotice(Surface& panel, RecordSource& source, std::string_view distributorPhone) {
    if (!updateNoticeDue(dateStamp(), source.dateStamp())) return false;
    drawUpdateNotice(panel, distributorPhone);
    return true;
}

}  // namespace vx
