// COM for the parts of the program that need it (the save dialog, the PNG
// encoder): ole32 is loaded when first used, so that the program's start
// does not pay for it and kurvenblick.exe imports nothing of it.
#pragma once

#include <windows.h>
#include <objbase.h>

namespace win32 {

// A function of a system library, the library loaded on first use; nullptr
// where the library or the function is missing.
template <class F>
F SystemFunction(const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryW(library);
    return module != nullptr ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// Releases a COM object at the end of its scope.
template <class T>
struct Com {
    T* p = nullptr;
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p != nullptr) p->Release();
    }
    T* operator->() const { return p; }
    // For the functions that hand out an object: the place they write it to.
    void** Out() { return reinterpret_cast<void**>(&p); }
};

// The functions of ole32 the program calls.
struct Ole32 {
    HRESULT(WINAPI* coCreateInstance)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*) = nullptr;
    void(WINAPI* coTaskMemFree)(LPVOID) = nullptr;
    HRESULT(WINAPI* createStreamOnHGlobal)(HGLOBAL, BOOL, LPSTREAM*) = nullptr;
    HRESULT(WINAPI* getHGlobalFromStream)(LPSTREAM, HGLOBAL*) = nullptr;
};

// ole32's functions with COM started (apartment-threaded) on the window's
// thread, the only one that calls this; nullptr where COM cannot be had.
inline const Ole32* ComReady() {
    static const Ole32* const ready = []() -> const Ole32* {
        static Ole32 ole;
        using CoInitializeExFn = HRESULT(WINAPI*)(LPVOID, DWORD);
        const auto coInitialize = SystemFunction<CoInitializeExFn>(L"ole32.dll", "CoInitializeEx");
        ole.coCreateInstance = SystemFunction<decltype(ole.coCreateInstance)>(L"ole32.dll", "CoCreateInstance");
        ole.coTaskMemFree = SystemFunction<decltype(ole.coTaskMemFree)>(L"ole32.dll", "CoTaskMemFree");
        ole.createStreamOnHGlobal = SystemFunction<decltype(ole.createStreamOnHGlobal)>(L"ole32.dll", "CreateStreamOnHGlobal");
        ole.getHGlobalFromStream = SystemFunction<decltype(ole.getHGlobalFromStream)>(L"ole32.dll", "GetHGlobalFromStream");
        if (coInitialize == nullptr || ole.coCreateInstance == nullptr || ole.coTaskMemFree == nullptr ||
            ole.createStreamOnHGlobal == nullptr || ole.getHGlobalFromStream == nullptr)
            return nullptr;
        // S_FALSE: already started on this thread, which is as good.
        if (FAILED(coInitialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) return nullptr;
        return &ole;
    }();
    return ready;
}

}  // namespace win32
