// Writes the three baseline images to <source>/resources and their SHA-256 digests to
// <source>/programming/resource_digests.hpp. The same bytes come out on every run.
//
//     make_baselines /path/to/source

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "formats/digest.hpp"
#include "tools/baseline_images.hpp"
#include "tools/raw_deflate.hpp"

namespace {

using ferrolink::Bytes;
using ferrolink::tools::deflateRaw;

std::string base64(const Bytes& data) {
    std::string text(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data.data(),
                                       static_cast<int>(data.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void writeFile(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!file.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
    std::cout << path.string() << '\n';
}

std::string asText(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_baselines <source folder>\n";
        return 2;
    }
    try {
        const std::filesystem::path source = argv[1];
        const auto images = ferrolink::baselines::makeBaselineImages();
        std::filesystem::create_directories(source / "resources");
        writeFile(source / "resources" / "zp5ki-windows-write-image.norixraw",
                  asText(images.kiWriteBaseline));
        writeFile(source / "resources" / "company-zp5ki-master.norixraw",
                  asText(images.kiCompanyMaster));
        writeFile(source / "resources" / "company-zp5k-master.zlib.b64",
                  base64(deflateRaw(images.zp5kCompanyMaster)) + "\n");

        const auto digest = [](const Bytes& image) {
            return "    \"" + ferrolink::sha256Hex(image) + "\";\n";
        };
        writeFile(source / "programming" / "resource_digests.hpp",
                  "#pragma once\n\n#include <string_view>\n\n"
                  "// Written by tools/make_baselines together with the images in resources/; "
                  "do not edit by hand.\n\n"
                  "namespace ferrolink::ResourceDigests {\n\n"
                  "inline constexpr std::string_view kiWriteBaseline =\n" +
                      digest(images.kiWriteBaseline) +
                      "inline constexpr std::string_view kiCompanyMaster =\n" +
                      digest(images.kiCompanyMaster) +
                      "inline constexpr std::string_view zp5kCompanyMaster =\n" +
                      digest(images.zp5kCompanyMaster) +
                      "\n}  // namespace ferrolink::ResourceDigests\n");
    } catch (const std::exception& error) {
        std::cerr << "make_baselines: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
