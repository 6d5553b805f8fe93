/*
 * Finds and creates a plug-in from a bundle path through JUCE's VST3 or LV2 hosting, chosen by the
 * bundle's extension alone. Each find function checks the bundle, fills `error` on failure and
 * returns a FoundPlugin holding the format object and a copy of the first description it produced.
 * The load functions are a find followed by `instantiate`, so a caller that keeps the FoundPlugin
 * can create many instances without scanning again. For LV2 the plug-in is looked up by the URI
 * read from the bundle's manifest, with HOME hidden while the format is built. setTrackLayout is
 * independent of loading and reshapes an instance's buses afterwards.
 */
#include "tools/host/PluginLoader.h"

#include <cstdlib>
#include <optional>

namespace
{
// JUCE's LV2 hosting always reads ~/.lv2 first, and of two bundles with one URI lilv keeps the
// first it read: an installed copy would hide the bundle asked for. HOME points elsewhere while the
// format reads its default folders, so that only the named bundle's folder provides the plug-in.
class HomeHiddenFromLv2Scan
{
public:
    // Keeps HOME only when it is set, then overwrites it for the object's lifetime; the last
    // argument of setenv, 1, replaces any existing value.
    HomeHiddenFromLv2Scan()
    {
        if (const auto* home = std::getenv ("HOME"))
            savedHome = home;
        ::setenv ("HOME", "/nonexistent-home-for-lv2-scan", 1);
    }

    // Puts back the saved value, or removes HOME when it was unset at construction, so the
    // environment ends as it began.
    ~HomeHiddenFromLv2Scan()
    {
        if (savedHome.has_value())
            ::setenv ("HOME", savedHome->c_str(), 1);
        else
            ::unsetenv ("HOME");
    }

private:
    // Empty when HOME was not set at construction, which tells the destructor to unset rather than
    // restore.
    std::optional<std::string> savedHome;
};
} // namespace

bool isLv2Bundle (const juce::File& bundle)
{
    // Only the extension decides, compared without case; findPlugin treats every other path, a
    // missing one included, as VST3.
    return bundle.getFileExtension().equalsIgnoreCase (".lv2");
}

std::unique_ptr<juce::PluginDescription> describeVst3Plugin (const juce::File& bundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    // A bundle can yield several types; only the first is kept, copied out before `found` deletes
    // its entries at the end of the function.
    format.findAllTypesForFile (found, bundle.getFullPathName());

    if (found.isEmpty())
        return nullptr;

    return std::make_unique<juce::PluginDescription> (*found.getFirst());
}

juce::String lv2PluginUriOf (const juce::File& bundle)
{
    // The manifest names the plug-in as "<URI>" followed by "a lv2:Plugin".
    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    const auto declaration = manifest.indexOf ("a lv2:Plugin");

    if (declaration < 0)
        return {};

    // Example: for a manifest holding "<urn:example:strip> a lv2:Plugin", the last '>' before the
    // declaration ends the URI and the last '<' before that starts it, giving "urn:example:strip".
    const auto close = manifest.substring (0, declaration).lastIndexOfChar ('>');
    // A close at 0 or not found leaves no room for an opening '<', so open becomes -1 and an empty
    // string is returned.
    const auto open = close > 0 ? manifest.substring (0, close).lastIndexOfChar ('<') : -1;
    return open >= 0 ? manifest.substring (open + 1, close) : juce::String();
}

std::optional<FoundPlugin> findVst3Plugin (const juce::File& bundle, juce::String& error)
{
    // Checked before scanning so a missing path gets its own message instead of "no VST3 plug-in
    // found".
    if (! bundle.exists())
    {
        error = "no plug-in at " + bundle.getFullPathName();
        return std::nullopt;
    }

    auto description = describeVst3Plugin (bundle);

    if (description == nullptr)
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return std::nullopt;
    }

    return FoundPlugin { std::make_unique<juce::VST3PluginFormat>(), *description };
}

std::optional<FoundPlugin> findLv2Plugin (const juce::File& bundle, juce::String& error)
{
    // The URI is read before the directory check, and the message then depends on which check
    // failed: a path that is not a directory is reported as no plug-in, a directory whose manifest
    // declares none as no LV2 plug-in.
    const auto uri = lv2PluginUriOf (bundle);

    if (! bundle.isDirectory() || uri.isEmpty())
    {
        error = bundle.isDirectory() ? "no LV2 plug-in declared in " + bundle.getFullPathName()
                                     : "no plug-in at " + bundle.getFullPathName();
        return std::nullopt;
    }

    // The lambda confines the HOME override to the format's construction, where it reads its
    // default folders; HOME is restored before the search below.
    auto format = [&]
    {
        const HomeHiddenFromLv2Scan hidden;
        return std::make_unique<juce::LV2PluginFormat>();
    }();

    // Adds the folder that contains the bundle, not recursively; the list this call returns is
    // discarded, since the lookup below goes by URI.
    format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);

    juce::OwnedArray<juce::PluginDescription> found;
    // For LV2 the identifier passed here is the plug-in's URI, not a file path.
    format->findAllTypesForFile (found, uri);

    if (found.isEmpty())
    {
        error = "the LV2 plug-in " + uri + " in " + bundle.getFullPathName() + " cannot be loaded";
        return std::nullopt;
    }

    // The format object that scanned the folder is moved into the result, because `instantiate`
    // creates instances through it.
    return FoundPlugin { std::move (format), *found.getFirst() };
}

std::optional<FoundPlugin> findPlugin (const juce::File& bundle, juce::String& error)
{
    return isLv2Bundle (bundle) ? findLv2Plugin (bundle, error) : findVst3Plugin (bundle, error);
}

std::unique_ptr<juce::AudioPluginInstance> FoundPlugin::instantiate (double sampleRate, int blockSize,
                                                                    juce::String& error) const
{
    // Creation errors land in the same `error` string; the result is null when creation fails.
    return format->createInstanceFromDescription (description, sampleRate, blockSize, error);
}

std::unique_ptr<juce::AudioPluginInstance> loadVst3Plugin (const juce::File& bundle, double sampleRate,
                                                          int blockSize, juce::String& error)
{
    const auto found = findVst3Plugin (bundle, error);
    // When the find fails, `error` already holds its message and null is returned without trying
    // to create anything.
    return found.has_value() ? found->instantiate (sampleRate, blockSize, error) : nullptr;
}

std::unique_ptr<juce::AudioPluginInstance> loadLv2Plugin (const juce::File& bundle, double sampleRate,
                                                         int blockSize, juce::String& error)
{
    const auto found = findLv2Plugin (bundle, error);
    return found.has_value() ? found->instantiate (sampleRate, blockSize, error) : nullptr;
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle, double sampleRate, int blockSize,
                                                       juce::String& error)
{
    const auto found = findPlugin (bundle, error);
    return found.has_value() ? found->instantiate (sampleRate, blockSize, error) : nullptr;
}

bool setTrackLayout (juce::AudioProcessor& plugin, bool monoInput, bool sideChain)
{
    // Starts from the plug-in's current layout so the number of buses stays as it declares; a
    // plug-in without a main input or output is refused untouched.
    auto layout = plugin.getBusesLayout();
    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return false;

    layout.inputBuses.getReference (0) = monoInput ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    // Every input bus after the first is treated as a side-chain and set to stereo or disabled,
    // all alike.
    for (int bus = 1; bus < layout.inputBuses.size(); ++bus)
        layout.inputBuses.getReference (bus) = sideChain ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled();

    // The plug-in may refuse the layout; its answer is returned as is.
    return plugin.setBusesLayout (layout);
}
