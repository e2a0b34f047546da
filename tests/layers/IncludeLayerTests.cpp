// The layers of the code, read from its #include lines: which of our folders each folder may lead
// to (following our own headers, so that a violation two headers down counts), which framework
// modules it may use, and that no two files of ours include each other in a circle.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <queue>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The framework's modules that draw: below the editor and outside the drawing tools, none of them.
const std::set<std::string> drawingModules { "juce_gui_basics", "juce_gui_extra", "juce_graphics", "juce_opengl",
                                             "juce_audio_utils" };

struct Layer
{
    std::string folder;                // from the repository root
    std::set<std::string> mayReach;    // other folders of ours its includes may lead to
    std::set<std::string> onlyModules; // the framework modules it may use; empty: no such limit
    bool draws = false;                // may it use the framework's drawing modules
};

const std::vector<Layer>& layers()
{
    static const std::vector<Layer> table {
        { "source/engine", { "source/bank" }, { "juce_core", "juce_audio_basics" } },
        { "source/bank", {}, { "juce_core", "juce_audio_basics", "juce_audio_formats" } },
        { "source/state", {}, { "juce_core" } },
        { "source/language", { "resources" }, { "juce_core" } },
        { "source/species", { "source/language", "resources" }, { "juce_core" } },
        { "source/processor",
          { "source/engine", "source/state", "source/bank", "source/language", "source/species", "resources" },
          {} },
        { "source/presets", { "source/engine", "source/state", "source/bank" }, {} },
        { "source/text", {}, {}, true },
        { "source/scene", { "source/species", "source/language", "resources" }, {}, true },
        { "source/editor",
          { "source/processor", "source/engine", "source/state", "source/bank", "source/language", "source/species",
            "source/text", "source/scene", "resources" },
          {},
          true },
        { "source/plugin",
          { "source/editor", "source/processor", "source/engine", "source/state", "source/bank", "source/language",
            "source/species", "source/text", "source/scene", "resources" },
          {},
          true },
        { "source/standalone",
          { "source/plugin", "source/editor", "source/processor", "source/presets", "source/engine", "source/state",
            "source/bank", "source/language", "source/species", "source/text", "source/scene", "resources" },
          {},
          true },
        { "tools/command-line", {}, { "juce_core" } },
        { "tools/headless", {}, {}, true },
        { "tools/bank", { "source/bank", "source/species", "source/language", "resources", "tools/command-line" }, {} },
        { "tools/render", { "tools/bank", "source/bank", "source/engine", "tools/command-line" }, {} },
        { "tools/presets",
          { "tools/render", "tools/bank", "source/presets", "source/engine", "source/state", "source/bank",
            "tools/command-line" },
          {} },
        { "tools/scene-sheet",
          { "source/scene", "source/species", "source/language", "resources", "tools/command-line" },
          {},
          true },
        { "tools/text-sheets", { "source/text", "source/language", "resources", "tools/command-line" }, {}, true },
        { "tools/control-sheets",
          { "source/editor", "source/processor", "source/engine", "source/state", "source/bank", "source/language",
            "source/species", "source/text", "source/scene", "resources", "tools/command-line", "tools/headless" },
          {},
          true },
        { "tools/editor-shots",
          { "source/editor", "source/processor", "source/engine", "source/state", "source/bank", "source/language",
            "source/species", "source/text", "source/scene", "resources", "tools/command-line" },
          {},
          true },
    };
    return table;
}

const fs::path root { BIRDS_REPOSITORY };

struct Include
{
    bool quoted;
    std::string name;
};

std::vector<Include> includesOf (const fs::path& file)
{
    static const std::regex line (R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::ifstream in (file);
    std::string text;
    while (std::getline (in, text))
        if (std::smatch m; std::regex_search (text, m, line))
            found.push_back ({ m[1] == "\"", m[2] });
    return found;
}

std::string fromRoot (const fs::path& file)
{
    return fs::relative (file, root).generic_string();
}

// Where a quoted include leads: beside the file, under source/ or in the tools' shared folders; the
// generated resource table stands for resources/. Empty when it leads nowhere we know.
std::string resolve (const fs::path& from, const std::string& name)
{
    if (name == "BirdsData.h")
        return "resources/BirdsData.h";
    for (const auto& base : { from.parent_path(), root / "source", root / "tools/bank", root / "tools/command-line",
                              root / "tools/headless", root / "tools/render" })
        if (fs::exists (base / name))
            return fromRoot (fs::canonical (base / name));
    return {};
}

// The layer a file belongs to: the longest folder of the table that holds it.
const Layer* layerOf (const std::string& file)
{
    const Layer* best = nullptr;
    for (const auto& layer : layers())
        if (file.rfind (layer.folder + "/", 0) == 0 && (best == nullptr || layer.folder.size() > best->folder.size()))
            best = &layer;
    return best;
}

std::string folderOf (const std::string& file)
{
    if (file.rfind ("resources/", 0) == 0)
        return "resources";
    const auto* layer = layerOf (file);
    return layer != nullptr ? layer->folder : fs::path (file).parent_path().generic_string();
}

std::string moduleOf (const std::string& name)
{
    return name.rfind ("juce_", 0) == 0 ? name.substr (0, name.find ('/')) : std::string();
}

std::vector<std::string> ourFiles()
{
    std::vector<std::string> files;
    for (const char* top : { "source", "tools" })
        for (const auto& entry : fs::recursive_directory_iterator (root / top))
            if (entry.is_regular_file() && (entry.path().extension() == ".cpp" || entry.path().extension() == ".h"))
                files.push_back (fromRoot (entry.path()));
    std::sort (files.begin(), files.end());
    return files;
}

// Every file a file leads to through our includes, each with the file that included it.
std::map<std::string, std::string> reachedFrom (const std::string& start, std::vector<std::string>& unplaced)
{
    std::map<std::string, std::string> parent { { start, {} } };
    std::queue<std::string> waiting;
    waiting.push (start);
    while (! waiting.empty())
    {
        const auto file = waiting.front();
        waiting.pop();
        if (file.rfind ("resources/", 0) == 0)
            continue;
        for (const auto& include : includesOf (root / file))
        {
            if (! include.quoted)
                continue;
            const auto target = resolve (root / file, include.name);
            if (target.empty())
            {
                unplaced.push_back (file + ": \"" + include.name + "\"");
                continue;
            }
            if (parent.emplace (target, file).second)
                waiting.push (target);
        }
    }
    return parent;
}

std::string chain (const std::map<std::string, std::string>& parent, std::string file)
{
    std::string path = file;
    while (! parent.at (file).empty())
    {
        file = parent.at (file);
        path = file + " -> " + path;
    }
    return path;
}

// What a file breaks of its layer's rules, one line each.
std::vector<std::string> violationsOf (const std::string& file, std::vector<std::string>& unplaced)
{
    std::vector<std::string> found;
    const auto* layer = layerOf (file);
    const auto parent = reachedFrom (file, unplaced);
    for (const auto& [reached, by] : parent)
    {
        const auto folder = folderOf (reached);
        if (folder != layer->folder && layer->mayReach.count (folder) == 0)
            found.push_back (chain (parent, reached) + ": " + layer->folder + " may not lead to " + folder);
        if (reached.rfind ("resources/", 0) == 0)
            continue;
        for (const auto& include : includesOf (root / reached))
        {
            const auto module = include.quoted ? std::string() : moduleOf (include.name);
            if (module.empty())
                continue;
            const bool outsideList = ! layer->onlyModules.empty() && layer->onlyModules.count (module) == 0;
            const bool drawing = ! layer->draws && drawingModules.count (module) > 0;
            if (outsideList || drawing)
                found.push_back (chain (parent, reached) + ": " + layer->folder + " may not use " + module);
        }
    }
    return found;
}
} // namespace

TEST (Layers, everyFolderOfSourceAndToolsHasItsLayer)
{
    const auto files = ourFiles();
    ASSERT_GT (files.size(), 100u);
    for (const auto& file : files)
        EXPECT_NE (layerOf (file), nullptr) << file << " is in no layer of the table";
}

TEST (Layers, eachFolderLeadsOnlyToTheFoldersAndFrameworkModulesBelowIt)
{
    std::vector<std::string> unplaced;
    int checked = 0;
    for (const auto& file : ourFiles())
    {
        if (layerOf (file) == nullptr)
            continue; // the test above names it
        ++checked;
        for (const auto& violation : violationsOf (file, unplaced))
            ADD_FAILURE() << violation;
    }
    EXPECT_GT (checked, 100);
    for (const auto& include : unplaced)
        ADD_FAILURE() << include << " leads to no file of ours, so its layer cannot be checked";
}

TEST (Layers, noFilesIncludeEachOtherInACircle)
{
    // A file and its header count as one unit: a .cpp that includes a header which includes the
    // .cpp's own header closes a circle too.
    std::map<std::string, std::set<std::string>> edges;
    std::vector<std::string> unplaced;
    auto unitOf = [] (const std::string& file) { return fs::path (file).replace_extension().generic_string(); };
    for (const auto& file : ourFiles())
        for (const auto& include : includesOf (root / file))
            if (include.quoted)
                if (const auto target = resolve (root / file, include.name); ! target.empty())
                    if (unitOf (target) != unitOf (file))
                        edges[unitOf (file)].insert (unitOf (target));

    std::map<std::string, int> state; // 1 on the current path, 2 done
    std::vector<std::string> path;
    std::function<void (const std::string&)> visit = [&] (const std::string& unit) {
        state[unit] = 1;
        path.push_back (unit);
        for (const auto& next : edges[unit])
        {
            if (state[next] == 1)
            {
                std::string circle;
                for (auto it = std::find (path.begin(), path.end(), next); it != path.end(); ++it)
                    circle += *it + " -> ";
                ADD_FAILURE() << "circle: " << circle << next;
            }
            else if (state[next] == 0)
                visit (next);
        }
        path.pop_back();
        state[unit] = 2;
    };
    for (const auto& [unit, targets] : edges)
        if (state[unit] == 0)
            visit (unit);
    EXPECT_GT (edges.size(), 50u);
}
