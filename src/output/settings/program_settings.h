// The user's choices kept from one run to the next: modem and dialling, the
// print/export/count dialog, and the list display mode. They live in the
// settings file, all under section 0, one item per value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/info_file.h"
#include "base/memory.h"

namespace vx {

// The dialling values, handed out as a copy: what a caller holds does not
// change when the settings do.
struct DialSettings {
    std::int32_t modemPort = 1;  // 1 = COM1 ... 4 = COM4
    char localPrefix[80] = "#";
    char ownAreaPrefix[80] = "1#";
    char otherAreaPrefix[80] = "1A#";
    char ownAreaCode[10] = "800";
    char localExchanges[1024] = "";  // comma separated
};

// The print/export/count choices, handed out as a copy likewise.
struct OutputSettings {
    char outputFileName[128] = "";
    std::uint8_t outputTo = 0;
    std::uint8_t inputFrom = 0;
    std::uint8_t format = 0;
    std::int32_t printerPort = 0;  // index: 0 = LPT1
    std::int32_t spacing = 0;
};

class ProgramSettings : public Budgeted {
public:
    // Items of section 0 in the settings file, numbered from 0 in this order.
    enum Item : std::uint16_t {
        ModemPort,
        LocalPrefix,
        OwnAreaPrefix,
        OtherAreaPrefix,
        OwnAreaCode,
        LocalExchanges,
        OutputTo,
        OutputFileName,
        InputFrom,
        Format,
        Spacing,
        PrinterPort,
        DisplayMode,
        DistributorPhone,
        ShowOpening,
        UseMouse,
    };
    static_assert(DistributorPhone == 13 && UseMouse == 15, "the settings file numbers its items");

    // Loads the file under the logical name; a missing file gives defaults.
    // Saves go to the same file, or to saveHostPath when one is given (its
    // directory is created when missing).
    explicit ProgramSettings(std::string logicalName, std::string saveHostPath = {});
    // Loads the settings of a program living in the given DOS directory
    // (with its trailing backslash), wherever its file is kept; installed:
    // the directory is an install's, whose settings are the user's.
    static std::unique_ptr<ProgramSettings> forProgramDirectory(std::string_view programDirectory,
                                                                bool installed = false);
    ~ProgramSettings();
    ProgramSettings(const ProgramSettings&) = delete;
    ProgramSettings& operator=(const ProgramSettings&) = delete;

    DialSettings dialSettings() const { return dial; }
    OutputSettings outputSettings() const { return output; }
    std::uint8_t displayMode() const { return listDisplayMode; }
    // The number the update notice gives for a newer edition of a
    // database; read from the file, never written by the program.
    const char* distributorPhone() const { return distributorPhone_; }
    // Whether a run starts with the opening screen, and takes the mouse:
    // items 14 and 15, 1 (the default) or 0; read, never written, as
    // --no-opening and --no-mouse do the same for one run.
    bool showOpening() const { return showOpening_; }
    bool useMouse() const { return useMouse_; }
    // Stores the mode and saves the file.
    void setDisplayMode(std::uint8_t mode);

    // The dialogs edit the values below directly, then save their group.
    void saveDialSettings();
    void saveOutputSettings();

    DialSettings dial;
    OutputSettings output;
    std::uint8_t listDisplayMode = 0;

private:
    std::string saveHostPath_;  // empty: saved where it was loaded from
    char distributorPhone_[26] = "1-800-555-0147";
    bool showOpening_ = true;
    bool useMouse_ = true;
    std::unique_ptr<InfoFile> file_;

    void load();
    void save();
};

}  // namespace vx
