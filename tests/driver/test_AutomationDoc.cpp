// docs/automation.md names every command the script driver takes, and the driver takes every
// command its command tables name: an outside test suite can be written from the document.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "assembly/CommandLine.h"
#include "driver/ScriptCommand.h"
#include "engine/StandIn.h"

namespace {

using Names = std::set<std::string>;

// The first words of the commands a document's command tables name: the first cell of each
// row of a table whose header row is "| command | effect |", every `...` span in that cell.
Names documentedCommands(std::istream& doc) {
    Names names;
    bool inCommandTable = false;
    std::string line;
    while (std::getline(doc, line)) {
        if (!line.starts_with("|")) {
            inCommandTable = false;
            continue;
        }
        if (line.starts_with("| command |")) {
            inCommandTable = true;
            continue;
        }
        if (!inCommandTable) continue;
        const std::string cell = line.substr(1, line.find('|', 1) - 1);
        for (std::size_t open = cell.find('`'); open != std::string::npos;) {
            const std::size_t close = cell.find('`', open + 1);
            if (close == std::string::npos) break;
            const std::string span = cell.substr(open + 1, close - open - 1);
            names.insert(span.substr(0, span.find(' ')));
            open = cell.find('`', close + 1);
        }
    }
    return names;
}

// The commands the driver takes: its parser's table and the words of every stand-in.
Names driverCommands() {
    Names names;
    for (std::string_view name : bl::ScriptCommand::commandNames()) names.emplace(name);
    for (const auto& standIn : bl::makeStandIns())
        for (const std::string& word : standIn->commandWords()) names.insert(word);
    return names;
}

Names theDocument() {
    std::ifstream doc(BL_TEST_DIR "/../docs/automation.md");
    EXPECT_TRUE(doc) << "docs/automation.md is missing";
    return documentedCommands(doc);
}

TEST(AutomationDoc, ReadsOnlyTheCommandColumnOfCommandTables) {
    std::istringstream doc(
        "| command | effect |\n"
        "|---|---|\n"
        "| `boot [SCENE]` | start |\n"
        "| `pointer down` / `pointer up` | `set` in the effect is no command |\n"
        "\n"
        "| form | what it names |\n"
        "|---|---|\n"
        "| `timescale` | not a command |\n"
        "`frames N` outside a table\n"
        "| `call CLASS.OP` | a table of no header |\n");
    EXPECT_EQ(documentedCommands(doc), (Names{"boot", "pointer"}));
}

TEST(AutomationDoc, NamesEveryCommandTheDriverTakes) {
    const Names documented = theDocument();
    for (const std::string& name : driverCommands())
        EXPECT_TRUE(documented.count(name))
            << "the driver takes `" << name << "`, which docs/automation.md does not name";
}

TEST(AutomationDoc, EveryCommandItNamesIsTaken) {
    const Names taken = driverCommands();
    const Names documented = theDocument();
    for (const std::string& name : documented)
        EXPECT_TRUE(taken.count(name))
            << "docs/automation.md names `" << name << "`, which the driver does not take";
}

// --help lists each command at the start of a line of its own.
TEST(AutomationDoc, HelpListsEveryCommand) {
    const std::string help = bl::CommandLine::usage();
    for (const std::string& name : driverCommands())
        EXPECT_TRUE(help.find("\n  " + name + " ") != std::string::npos ||
                    help.find("\n  " + name + ",") != std::string::npos)
            << "--help does not list `" << name << "`";
}

}  // namespace
