#pragma once

// Where this clone and its build folder keep what the tests read: the built bundles and tools, the
// fixtures. Each program defines the ones it uses in a source its build writes (lumbra_build_paths),
// so no absolute path reaches the compile of any other source.
namespace lumbra::buildPaths
{
extern const char* const vst3Bundle;
extern const char* const lv2Bundle;
extern const char* const renderTool;
extern const char* const changelog;
extern const char* const fuzzDir;
extern const char* const savedProjectsDir;
extern const char* const factoryPresetFiles;
extern const char* const ardourScript;
extern const char* const curvesDir;
extern const char* const sessionFixturesDir;
extern const char* const ardourReleaseScript;
} // namespace lumbra::buildPaths
