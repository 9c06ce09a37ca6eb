#include "support/analyzers/Plugins.h"

#include "platform/SharedLibrary.h"

#include <vorsk/AnalyzerSettings.h>

#include <QCoreApplication>

#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace {

std::string BesideThisProgram(const char* name)
{
    return QCoreApplication::applicationDirPath().toStdString() + '/' + name;
}

} // namespace

std::string TestPluginFolder()
{
    return BesideThisProgram("TestAnalyzers");
}

std::string PluginThatCrashesWhileLoaded()
{
    return BesideThisProgram("CrashingPlugin/CrashesWhileLoaded.dll");
}

std::string ProbePlugin(const std::string& call)
{
    return BesideThisProgram("ProbePlugins/Probe") + call + ".dll";
}

std::shared_ptr<Analyzer> LoadAnalyzer(const std::string& library, const std::string& settingsText)
{
    const std::string file = '/' + library + ".dll";
    const bool isTestPlugin = std::filesystem::exists(TestPluginFolder() + file);
    const SharedLibrary plugin((isTestPlugin ? TestPluginFolder() : BesideThisProgram("Analyzers")) + file);
    if (!plugin.IsLoaded())
        throw std::runtime_error(plugin.GetLastErrorText());

    std::shared_ptr<Analyzer> analyzer(plugin.FindFunction<Analyzer*()>("CreateAnalyzer")(),
                                       plugin.FindFunction<void(Analyzer*)>("DestroyAnalyzer"));
    if (std::string(plugin.FindFunction<const char*()>("GetAnalyzerName")()) != analyzer->Name())
        throw std::runtime_error(library + " goes by two names");
    analyzer->GetAnalyzerSettings()->LoadText(settingsText.c_str());
    return analyzer;
}

bool IsProbeSpinning(const std::string& file)
{
    // Only a library that is loaded already; the system knows it by its file, whatever link names it.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return false;
    using Reader = std::uint64_t (*)();
    const auto read = reinterpret_cast<Reader>(dlsym(library, "ProbeSpinsSoFar"));
    const bool spinning = read != nullptr && read() != 0;
    dlclose(library);
    return spinning;
}
