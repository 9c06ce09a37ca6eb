#pragma once

#include <vorsk/Analyzer.h>

// The signatures of the entry points "CreateAnalyzer", "DestroyAnalyzer" and "GetAnalyzerName".
using CreateAnalyzerFunction = Analyzer*();
using DestroyAnalyzerFunction = void(Analyzer*);
using GetAnalyzerNameFunction = const char*();

#define VORSK_PLUGIN_ENTRY extern "C" __attribute__((visibility("default")))

// Defines the three entry points of a plug-in. `AnalyzerClass::kName` is the text that its Name returns.
// The worker is stopped before the destruction starts, because it runs inside the derived class.
#define VORSK_ANALYZER_PLUGIN(AnalyzerClass)                                                                           \
    VORSK_PLUGIN_ENTRY const char* GetAnalyzerName()                                                                   \
    {                                                                                                                  \
        return AnalyzerClass::kName;                                                                                   \
    }                                                                                                                  \
    VORSK_PLUGIN_ENTRY Analyzer* CreateAnalyzer()                                                                      \
    {                                                                                                                  \
        return std::make_unique<AnalyzerClass>().release();                                                            \
    }                                                                                                                  \
    VORSK_PLUGIN_ENTRY void DestroyAnalyzer(Analyzer* analyzer)                                                        \
    {                                                                                                                  \
        if (const std::unique_ptr<Analyzer> owned{analyzer})                                                           \
            owned->StopWorkerThread();                                                                                 \
    }
