#include "output/settings/program_settings.h"

#include <algorithm>
#include <cstring>

#include "base/logical_names.h"
#include "base/platform/drives.h"
#include "output/settings/settings_path.h"

namespace vx {

namespace {

// Copies a stored text into its fixed buffer. A text longer than the buffer
// can only come from a file written by other means; it is cut to fit.
template <std::size_t N>
void loadText(const InfoFile& file, std::uint16_t item, char (&buffer)[N]) {
    std::optional<std::string> text = file.getString(0, item);
    if (!text) return;  // the buffer keeps its default
    std::size_t length = std::min(text->size(), N - 1);
    std::memcpy(buffer, text->data(), length);
    buffer[length] = '\0';
}

std::int32_t loadInteger(const InfoFile& file, std::uint16_t item, std::int32_t fallback) {
    return static_cast<std::int32_t>(file.getNumber(0, item, static_cast<std::uint32_t>(fallback)));
}

// A byte value keeps the low 8 bits of the stored integer.
std::uint8_t loadByte(const InfoFile& file, std::uint16_t item, std::uint8_t fallback) {
    return static_cast<std::uint8_t>(file.getNumber(0, item, fallback) & 0xFFu);
}

// A byte is stored as the 32-bit integer of the same signed value.
std::uint32_t storedByte(std::uint8_t value) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(value)));
}

std::uint32_t storedInteger(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

ProgramSettings::ProgramSettings(std::string logicalName, std::string saveHostPath)
    : saveHostPath_(std::move(saveHostPath)), file_(std::make_unique<InfoFile>(std::move(logicalName))) {
    load();
}

namespace {

std::string logicalNameOfHost(const std::string& hostPath) {
    std::string dosPath = platform::dosPathOfHost(hostPath);
    return makeLogicalName(dosPath).value_or(dosPath);
}

}  // namespace

std::unique_ptr<ProgramSettings> ProgramSettings::forProgramDirectory(std::string_view programDirectory,
                                                                      bool installed) {
    SettingsFiles files = settingsFiles(programDirectory, installed);
    return std::make_unique<ProgramSettings>(logicalNameOfHost(files.load), files.save);
}

ProgramSettings::~ProgramSettings() = default;  // closes the file without saving

void ProgramSettings::load() {
    const InfoFile& file = *file_;
    dial.modemPort = loadInteger(file, ModemPort, dial.modemPort);
    loadText(file, LocalPrefix, dial.localPrefix);
    loadText(file, OwnAreaPrefix, dial.ownAreaPrefix);
    loadText(file, OtherAreaPrefix, dial.otherAreaPrefix);
    loadText(file, OwnAreaCode, dial.ownAreaCode);
    loadText(file, LocalExchanges, dial.localExchanges);
    output.outputTo = loadByte(file, OutputTo, output.outputTo);
    loadText(file, OutputFileName, output.outputFileName);
    output.inputFrom = loadByte(file, InputFrom, output.inputFrom);
    output.format = loadByte(file, Format, output.format);
    output.spacing = loadInteger(file, Spacing, output.spacing);
    output.printerPort = loadInteger(file, PrinterPort, output.printerPort);
    listDisplayMode = loadByte(file, DisplayMode, listDisplayMode);
    loadText(file, DistributorPhone, distributorPhone_);
    showOpening_ = loadByte(file, ShowOpening, 1) != 0;
    useMouse_ = loadByte(file, UseMouse, 1) != 0;
}

void ProgramSettings::save() {
    if (saveHostPath_.empty()) {
        file_->save();
        return;
    }
    makeDirectoryFor(saveHostPath_);
    file_->save(logicalNameOfHost(saveHostPath_));
}

void ProgramSettings::setDisplayMode(std::uint8_t mode) {
    listDisplayMode = mode;
    file_->setNumber(0, DisplayMode, storedByte(mode));
    save();
}

void ProgramSettings::saveDialSettings() {
    file_->setNumber(0, ModemPort, storedInteger(dial.modemPort));
    file_->setString(0, LocalPrefix, dial.localPrefix);
    file_->setString(0, OwnAreaPrefix, dial.ownAreaPrefix);
    file_->setString(0, OtherAreaPrefix, dial.otherAreaPrefix);
    file_->setString(0, OwnAreaCode, dial.ownAreaCode);
    file_->setString(0, LocalExchanges, dial.localExchanges);
    save();
}

void ProgramSettings::saveOutputSettings() {
    file_->setNumber(0, InputFrom, storedByte(output.inputFrom));
    file_->setNumber(0, OutputTo, storedByte(output.outputTo));
    file_->setNumber(0, PrinterPort, storedInteger(output.printerPort));
    file_->setString(0, OutputFileName, output.outputFileName);
    file_->setNumber(0, Format, storedByte(output.format));
    file_->setNumber(0, Spacing, storedInteger(output.spacing));
    save();
}

}  // namespace vx
