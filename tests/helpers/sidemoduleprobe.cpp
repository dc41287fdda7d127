// A side module for the loader's test: one entry, built beside the test programs.
extern "C" __attribute__((visibility("default"))) int quillmint_probe()
{
    return 42;
}
