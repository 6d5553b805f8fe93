// Runs a libFuzzer target over files without libFuzzer, so every committed corpus entry and every
// finding is replayed by the ordinary and the sanitized test builds, not only while fuzzing. The
// target aborts on a broken invariant, which fails the run.
//   replay FOLDER...    every file in each folder; a folder missing or empty fails (a renamed corpus
//                       would otherwise pass by replaying nothing)

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s FOLDER...\n", argv[0]);
        return 2;
    }

    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path folder (argv[i]);
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator (folder, error))
            if (entry.is_regular_file())
                files.push_back (entry.path());

        if (error || files.empty())
        {
            std::fprintf (stderr, "%s: no inputs to replay\n", argv[i]);
            return 1;
        }

        for (const auto& file : files)
        {
            std::ifstream stream (file, std::ios::binary);
            const std::vector<uint8_t> bytes ((std::istreambuf_iterator<char> (stream)), std::istreambuf_iterator<char>());
            if (! stream.good() && ! stream.eof())
            {
                std::fprintf (stderr, "%s: unreadable\n", file.c_str());
                return 1;
            }
            LLVMFuzzerTestOneInput (bytes.data(), bytes.size());
        }
        std::printf ("%s: %zu inputs replayed\n", argv[i], files.size());
    }
    return 0;
}
