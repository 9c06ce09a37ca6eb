#pragma once

#include <string>

// A library loaded at run time. It outlives this object: what it made may live until the process ends.
class SharedLibrary {
public:
    // Resolves every symbol at once, so that a library built for something else fails here and not in the middle of a
    // capture. Its own symbols stay private to it.
    explicit SharedLibrary(const std::string& absolutePath);

    bool IsLoaded() const { return mHandle != nullptr; }

    // The system's words for why loading failed.
    const std::string& GetLastErrorText() const { return mError; }

    // Only for a library of which nothing is in use. Harmless when it is not loaded.
    void Unload();

    // The path of the loaded library or program that holds `address`, as it was loaded; empty when none does.
    static std::string FileHolding(const void* address);

    // Null when the library does not export `name`. Example: FindFunction<const char*()>("GetAnalyzerName").
    template <class Function>
    Function* FindFunction(const char* name) const
    {
        return reinterpret_cast<Function*>(FindSymbol(name));
    }

private:
    void* FindSymbol(const char* name) const;

    void* mHandle = nullptr;
    std::string mError;
};
