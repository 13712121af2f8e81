#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "msdossys/MsdosSysCheck.h"
#include "msdossys/MsdosSysValues.h"
#include "profiles/Profiles.h"
#include "profiles/WindowSettings.h"
#include "toolkit/Result.h"
#include "toolkit/FormSlot.h"
#include "toolkit/Toolkit.h"
#include "windows/frmBootHelp/frmBootHelp.h"
#include "windows/frmAbout/frmAbout.h"
#include "windows/frmDisplayProfile/frmDisplayProfile.h"
#include "windows/frmSaveProfile/frmSaveProfile.h"

namespace run {
class Program;
}

namespace msdossys {
struct MsdosSysCheck;
struct WriteFailure;
}  // namespace msdossys

namespace windows {

// A check-box value of MSDOS.SYS that the window cannot show (empty, not a
// number, or not 0, 1 or 2 once rounded).
struct UnshownOption {
    std::string key;
    std::string value;
    std::string defaultValue;  // the key's, from the options table
};

// What a load of MSDOS.SYS does at a value it cannot show.
enum class UnshownValue {
    // The change of boot drive: the load stops at that key; the later keys,
    // the boot-delay enabling and the paths keep their state.
    StopsTheLoad,
    // Every other load: the key's default is shown and the load goes on.
    ShowsTheDefault,
};

// Whether a load that puts into a delay field the text it already shows
// runs the field's change handling all the same.
enum class EqualDelayText {
    // MSDOS.SYS's loads: the text as laid out is held to the range too.
    RunsItsChange,
    // A profile's load: an equal value changes nothing, as a user's would.
    ChangesNothing,
};

// The main window: the seven option pages on a tab strip, the help panel and
// the four bottom buttons. Its controls are the one working copy of the
// sixteen MSDOS.SYS options.
class frmTarvik : public tk::Form {
public:
    explicit frmTarvik(run::Program& program);
    ~frmTarvik() override;

    run::Program& GetProgram() const { return program_; }

    // The seven pages, in the order of their tabs.
    enum class Page { Boot, GUI, Other, Advanced, Profiles, Configuration, Restart };
    static constexpr int kPageCount = 7;
    // The page frames, 0 (Boot) to 6 (Restart); tab n shows page n - 1.
    tk::Frame& fraTab(int index) { return *pages_.at(static_cast<std::size_t>(index)); }
    const tk::Frame& fraTab(int index) const { return *pages_.at(static_cast<std::size_t>(index)); }
    tk::Frame& fraTab(Page page) { return fraTab(static_cast<int>(page)); }

    // Sets SettingsChanged and enables Apply.
    void MarkChanged();
    // What the window's load found of MSDOS.SYS of BootDrive, for a caller
    // that would otherwise read the file again to learn it; none before the
    // load and once another boot drive was chosen.
    const std::optional<msdossys::MsdosSysCheck>& MsdosSysAtLoad() const { return msdosSysAtLoad_; }
    // Reads MSDOS.SYS of BootDrive into the option controls and the path
    // values. Returns the values it could not show, in the table's order.
    std::vector<UnshownOption> LoadMsdosSys(UnshownValue rule);
    // LoadMsdosSys for the window's load and every reload but the change of
    // boot drive: shows the default for a value it cannot show and tells
    // the user of all such keys in one message.
    void LoadMsdosSysShowingDefaults();
    // The selected profile of the list into the option controls, as the
    // user would set them, then told and marked as changed.
    void LoadProfile(const tk::ListBox& list);
    // Refills the profile list from the store; nothing is then selected.
    void RefreshProfileList();

    // Refills the boot-menu list for the network setting and selects the
    // entry the default boot menu number names (none when it names none).
    void FillBootMenuOptions();
    // Writes a new MSDOS.SYS from the controls while SettingsChanged is set.
    // Returns false, after telling the user, when the file could not be
    // written; MSDOS.SYS then still holds its previous content.
    bool WriteMsdosSys();
    // Stores the window's place, the boot drive and the help switch.
    void SaveWindowSettings();

    // Puts the help of a key into the Instant Help panel while the switch
    // is on; a key the table lacks is told there, with a beep.
    void ShowInstantHelp(const std::string& key);
    // Nonzero shows the panel, 0 hides it; the window, the tab strip and
    // the bottom buttons follow by the panel's height.
    void SetInstantHelpVisible(std::int16_t show);

private:
    // Declared first: the controls of the pages are made inside these.
    run::Program& program_;
    std::array<std::unique_ptr<tk::Frame>, kPageCount> pages_;

public:
    // --- Controls, as laid out ---
    tk::Image imgTarvik;
    tk::Label lblInstructions;
    tk::TabStrip tabTarvik;

    // Instant Help panel.
    tk::Frame fraInstantHelp;
    tk::Label lblInstantHelpCaption;
    tk::Line Line1;
    tk::Line Line2;
    tk::Label lblInstantHelpTitle;
    tk::Label lblInstantHelp;

    // Bottom buttons.
    tk::CommandButton cmdAbout;
    tk::CommandButton cmdOK;
    tk::CommandButton cmdCancel;
    tk::CommandButton cmdApply;

    // The default boot menu number; never shown.
    tk::Label lblBootMenuDefault;

    // Boot page.
    tk::CheckBox chkBootMenu;
    tk::CheckBox chkBootMulti;
    tk::CheckBox chkBootSafe;
    tk::CheckBox chkBootKeys;
    tk::Label lblDefaultBootMenuOption;
    tk::ComboBox cmbBootMenuOption;
    tk::Label lblBootMenuDelay;
    tk::Label lblTxtBootMenuDelay;
    tk::TextBox txtBootMenuDelay;
    tk::VScrollBar vscBootMenuDelay;
    tk::Label lblBootDelay;
    tk::Label lblTxtBootDelay;
    tk::TextBox txtBootDelay;
    tk::VScrollBar vscBootDelay;

    // GUI page.
    tk::CheckBox chkBootGUI;
    tk::CheckBox chkBootWin;

    // Other page.
    tk::CheckBox chkLoadTop;
    tk::CheckBox chkLogo;

    // Advanced page.
    tk::Label lblWarning;
    tk::CheckBox chkNetwork;
    tk::CheckBox chkDoubleBuffer;
    tk::CheckBox chkDRVSpace;
    tk::CheckBox chkDBLSpace;
    tk::CheckBox chkBootWarn;

    // Profiles page.
    tk::ListBox lstProfiles;
    tk::CommandButton cmdDeleteProfile;
    tk::CommandButton cmdLoadProfile;
    tk::CommandButton cmdSaveProfile;
    tk::CommandButton cmdDisplayProfile;

    // Configuration page.
    tk::Label lblBootDrive;
    tk::DriveListBox drvBootDrive;
    tk::CommandButton cmdHelp;
    tk::CheckBox chkShowInstantHelp;
    tk::Frame fraWinDrvDirs;
    tk::Label lblWinDirTitle;
    tk::Label lblWinDir;
    tk::Label lblWinBootDirTitle;
    tk::Label lblWinBootDir;
    tk::Label lblHostWinBootDrvTitle;
    tk::Label lblHostWinBootDrv;
    tk::CommandButton cmdReset;
    tk::CommandButton cmdRestoreOriginal;

    // Restart page.
    tk::Label lblRestartText;
    tk::OptionButton optDoNotRestart;
    tk::OptionButton optLogoffCurrentUser;
    tk::OptionButton optShutdown;
    tk::OptionButton optRestartComputer;
    tk::CheckBox chkForceTasks;

    // The check box that holds an [Options] key of MSDOS.SYS; null for the
    // keys that are not check boxes.
    tk::CheckBox* OptionCheckBox(const std::string& key);
    const tk::CheckBox* OptionCheckBox(const std::string& key) const {
        return const_cast<frmTarvik*>(this)->OptionCheckBox(key);
    }
    // The text box and spin arrows that hold a delay key, and the label
    // that names them; none for the other keys.
    struct DelayControls {
        tk::TextBox& text;
        tk::VScrollBar& spin;
        tk::Label& label;
    };
    std::optional<DelayControls> OptionDelay(const std::string& key);
    // The text box of a delay key; the key must be one.
    const tk::TextBox& OptionDelayText(const std::string& key) const {
        return const_cast<frmTarvik*>(this)->OptionDelay(key)->text;
    }
    // What the controls and the path values hold, as MSDOS.SYS would be
    // written from them.
    msdossys::MsdosSysValues ShownValues() const;

    // What "Load MSDOS.SYS Defaults" and "Restore Original Configuration"
    // say once they are done.
    static constexpr const char* kDefaultsLoaded = "The MSDOS.SYS defaults have been loaded.";
    static constexpr const char* kOriginalRestored = "The original boot configuration has been restored.";

    // Microsoft's defaults written into MSDOS.SYS, the controls reloaded,
    // Apply disabled, the beep; false, after telling the user, when nothing
    // could be written.
    bool LoadMsdosDefaults();

    // The user's actions by name, for a caller that works the window as a
    // person would (the command line): each is done through its control's
    // own user entry point, on its page brought to the front by a click on
    // its tab, and returns what became of it (frmTarvik_actions.cpp).
    [[nodiscard]] tk::Result<void> ClickOptionCheckBoxTo(const std::string& key, bool checked);
    // What a delay field shows after the text was typed into it (or, while
    // it is disabled, after its spin arrows were clicked towards the number).
    struct DelayTyped {
        std::string shown;
        int upper = 0;  // the field's range is 0 to this
        bool disabled = false;
    };
    // The upper end of a delay field's range; 0 for a key that is no delay.
    int DelayFieldUpper(const std::string& key);
    [[nodiscard]] tk::Result<DelayTyped> TypeIntoDelayField(const std::string& key, const std::string& text,
                                                            long long number);
    // The Startup-menu entries for the network setting shown now, and the
    // one chosen by its number (counted from 1).
    std::vector<std::string> BootMenuEntries() const;
    bool NetworkSupportShown() const;
    [[nodiscard]] tk::Result<void> ChooseBootMenuEntry(int number);
    // Whether Apply has changes to write.
    bool HasChangesToApply() const;
    [[nodiscard]] tk::Result<void> PressApply();
    [[nodiscard]] tk::Result<void> PressLoadDefaults();
    [[nodiscard]] tk::Result<void> PressRestoreOriginal();
    // The Profiles page: the names listed; one chosen by a click on its
    // entry (the same name, else one that differs only in case), returning
    // the name as listed.
    std::vector<std::string> ListedProfiles();
    [[nodiscard]] tk::Result<std::string> ChooseProfile(const std::string& name);
    // Save opens its dialog, worked by whoever runs the modal windows; the
    // outcome is the store's, or a refusal when the dialog stored nothing.
    [[nodiscard]] tk::Result<void> PressSaveProfile();
    [[nodiscard]] tk::Result<void> PressLoadProfile();
    [[nodiscard]] tk::Result<void> PressDisplayProfile();
    [[nodiscard]] tk::Result<profiles::ProfileDeletion> PressDeleteProfile();

    // The boot drive help, opened from the Configuration page.
    tk::FormSlot<windows::frmBootHelp> frmBootHelp{[this] { return std::make_unique<windows::frmBootHelp>(program_); }};

    // The About box; declared after the controls.
    tk::FormSlot<windows::frmAbout> frmAbout;
    // The profile dialogs of the Profiles page.
    tk::FormSlot<windows::frmSaveProfile> frmSaveProfile;
    tk::FormSlot<windows::frmDisplayProfile> frmDisplayProfile;

private:
    // Layout (frmTarvik_layout.cpp).
    std::array<std::unique_ptr<tk::Frame>, kPageCount> MakePages();
    // The frame that holds a page's controls, while the window is made.
    tk::Frame* PageFrame(Page page);
    void SetUpStyles();
    void SetUpDelayFields();
    void FillDriveList();
    void ConnectEvents();

    // Window load and page switching (frmTarvik_load.cpp, frmTarvik_pages.cpp).
    void OnLoad();
    void ReadStoredPlace(const profiles::WindowSettings& stored);
    void ReadStoredBootDrive(const profiles::WindowSettings& stored);
    void ReadStoredInstantHelp(const profiles::WindowSettings& stored);
    void ShowBootDrive();
    void FinishInterruptedWrite();
    void LoadOptionsAtStart();
    std::optional<msdossys::MsdosSysCheck> msdosSysAtLoad_;
    // The values of the options in the controls, each through its own change
    // handling; returns those a check box could not show.
    std::vector<UnshownOption> ShowOptionValues(const msdossys::MsdosSysValues& values, UnshownValue rule,
                                                EqualDelayText equalDelay);
    // `where` names what holds the keys: "C:\MSDOS.SYS", a profile.
    void TellUnshownValues(const std::vector<UnshownOption>& unshown, const std::string& where);
    void OnTabClick();
    void ShowPaths();
    // The three [Paths] values of MSDOS.SYS into the globals and the labels.
    void ShowPathValues(const msdossys::MsdosSysValues& values);
    // LoadMsdosSys and LoadMsdosSysShowingDefaults on values already read.
    std::vector<UnshownOption> ShowMsdosSysValues(const msdossys::MsdosSysValues& values, UnshownValue rule);
    void ShowMsdosSysShowingDefaults(const msdossys::MsdosSysValues& values);
    void OnBootKeysClick();
    void EnableBootDelay();

    // Instant Help (frmTarvik_help.cpp).
    void ConnectInstantHelp();
    void OnShowInstantHelpClick();

    // Boot-menu list and delay fields (frmTarvik_bootmenu.cpp, frmTarvik_delays.cpp).
    void OnNetworkClick();
    void MoveBootMenuNumber(bool networkOn);
    void OnBootMenuOptionClick();
    // A delay field: its text box, its spin arrows and its range from 0.
    struct DelayField {
        tk::TextBox& text;
        tk::VScrollBar& spin;
        int upper;
        // The boot delay takes 0 and its upper limit themselves as out of
        // range (setting them changes nothing); the boot-menu delay only
        // what lies outside its range.
        bool limitsOutOfRange;
    };
    void OnDelayTextChange(const DelayField& field);
    void OnDelaySpinChange(tk::TextBox& text, tk::VScrollBar& spin);
    static void SelectWholeText(tk::TextBox& text);

    // Boot drive change (DriveChange.cpp).
    void OnBootDriveChange();
    void SetDriveCaption();
    // With KeepsOriginalOnLoad, the boot drive's MSDOS.SYS as its original when it
    // has none.
    void KeepOriginalOfBootDrive(const std::string& cause);
    // The letter of the drive the list shows, in upper case; empty for none.
    std::string ListedDriveLetter() const;
    // "C:\MSDOS.SYS" of BootDrive.
    std::string BootMsdosSys() const;
    // True while the window's load selects the boot drive in the list: the
    // load reads that drive's MSDOS.SYS itself, once.
    bool selectingBootDrive_ = false;

    // What is wrong with MSDOS.SYS of the boot drive, told
    // (frmTarvik_msdossys.cpp).
    void TellMsdosSysNotFound(const std::string& letter);
    void TellIfMsdosSysUnusable(const msdossys::MsdosSysCheck& check);
    // False, after telling the user, when the boot drive has no MSDOS.SYS
    // that a write could replace.
    bool MsdosSysCanBeReplaced(const msdossys::MsdosSysCheck& check);
    // WriteMsdosSys keeping `current`, the bytes of MSDOS.SYS just read, as
    // MSDOS.OLD; with none, the write reads them itself.
    bool WriteMsdosSys(const std::string* current);
    // The message of a write that failed, with what it left.
    void TellWriteFailed(const msdossys::WriteFailure& failure);

    // Help, the defaults and the restore of the Configuration page
    // (frmTarvik_configuration.cpp).
    void ConnectConfigurationButtons();
    void OnHelpClick();
    void OnResetClick();
    void OnRestoreOriginalClick();
    // The controls read again from the file just written, which they now
    // match.
    void ReloadFromMsdosSys();

    // Apply, OK, Cancel and the Restart page (frmTarvik_apply.cpp).
    void OnApplyClick();
    // WriteMsdosSys, refused while the boot drive has no MSDOS.SYS to replace.
    bool WriteOverMsdosSys();
    void OnOKClick();
    void OnCancelClick();
    void OnUnload();
    void OnRestartOptionClick(bool restarts);
    std::optional<unsigned> RestartFlags() const;
    void RequestRestart(unsigned flags);
    bool BootDriveBootsThisComputer() const;
    void TellRestartTheBootingMachine();

    // The About button: the About box, modal over this window (frmTarvik.cpp).
    void OnAboutClick();

    // The Profiles page (frmTarvik_profiles.cpp).
    void ConnectProfileButtons();
    void EnableProfileButtons(bool enabled);
    void OnSaveProfileClick();
    void OnDeleteProfileClick();
    void OnLoadProfileClick();
    void OnDisplayProfileClick();
    // Save and Delete leave the list refreshed and the focus in it.
    void RefreshProfileListAndFocus();
    void SaveProfile(const std::string& name);
    void DeleteProfile();
    // What the last save or delete of the Profiles page came to, and whether
    // the last Configuration button did what it says.
    std::optional<tk::Result<void>> profileSaved_;
    std::optional<tk::Result<profiles::ProfileDeletion>> profileDeleted_;
    bool configurationDone_ = false;
    tk::Result<void> PressConfigurationButton(tk::CommandButton& button, const char* notDone);
    // The tab of the page that holds the control clicked, as a person brings
    // it to the front.
    void ShowPageOf(const tk::Control& control);
};

}  // namespace windows
