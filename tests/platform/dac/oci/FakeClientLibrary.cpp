// A shared library that stands where the Oracle client library is looked for, but exports none
// of its functions: the loader must refuse it and name what it lacks.
#if defined(_WIN32)
#define VANTREL_EXPORT __declspec(dllexport)
#else
#define VANTREL_EXPORT __attribute__((visibility("default")))
#endif

extern "C" VANTREL_EXPORT int vantrelFakeClientVersion()
{
    return 1;
}
