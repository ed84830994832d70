#include "data/IO.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "data/EncryptedStore.h"
#include "data/SOL.h"
#include "data/StorageFile.h"
#include "data/StoreFormat.h"
#include "framework/data/StorageFixture.h"

namespace fs = std::filesystem;

namespace {

// The sealed entries of the encrypted store file, as stored.
ValueRecord sealedEntries(const fs::path& storeFile) {
    return StoreFormat::decodeFile(*StorageFile::read(storeFile, StoreFormat::MAX_FILE_BYTES)).asRecord();
}

void writeSealedEntries(const fs::path& storeFile, ValueRecord entries) {
    StorageFile::writeAtomically(storeFile, StoreFormat::encodeFile(Value(std::move(entries))));
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

class IOTest : public StorageTest {};

TEST_F(IOTest, KeysArePrefixedAndValuesComeBackAsWritten) {
    IO::writeData("TIP__hand", true);
    Value rich = Value::record({{"n", 2.5}, {"list", Value::list({1, "x", Bytes{9}})}});
    IO::writeData("rich", rich);

    EXPECT_EQ(IO::readData("TIP__hand"), Value(true));
    EXPECT_EQ(IO::readData("rich"), rich);
    EXPECT_TRUE(IO::readData("never").isNull());

    ValueRecord sealed = sealedEntries(file(IO::ENCRYPTED_STORE_NAME));
    EXPECT_EQ(sealed.count("__tallomir__TIP__hand"), 1u);
    EXPECT_EQ(sealed.count("TIP__hand"), 0u);
    EXPECT_FALSE(fs::exists(file(IO::FILE_NAME)));  // the fallback was never needed

    useStorage();  // a later run
    EXPECT_EQ(IO::readData("TIP__hand"), Value(true));
    IO::deleteData("TIP__hand");
    EXPECT_TRUE(IO::readData("TIP__hand").isNull());
    EXPECT_EQ(IO::readData("rich"), rich);
}

TEST_F(IOTest, KeyFileIsOwnerOnlyAndItsPathCanBeSet) {
    IO::writeData("k", 1);
    struct stat st {};
    ASSERT_EQ(::stat(file(IO::KEY_FILE_NAME).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    StorageSettings s;
    s.folder = folder.path();
    s.keyFile = folder.path() / "elsewhere" / "my.key";
    IO::configure(s);
    IO::writeData("k", 2);  // the store made under the old key is kept aside, not overwritten
    EXPECT_TRUE(fs::exists(folder.path() / "elsewhere" / "my.key"));
    EXPECT_TRUE(fs::exists(file(std::string(IO::ENCRYPTED_STORE_NAME) + ".damaged-1")));
    EXPECT_EQ(IO::readData("k"), Value(2));
}

TEST_F(IOTest, WithoutAnEncryptedStoreEverythingGoesThroughTheSharedStore) {
    useStorage(false);
    IO::writeData("TIP__hand", true);
    IO::writeData("_LevelBase_LN_set_PV027_Pramvale_1", true);
    EXPECT_EQ(IO::readData("TIP__hand"), Value(true));
    EXPECT_FALSE(fs::exists(file(IO::ENCRYPTED_STORE_NAME)));
    EXPECT_EQ(SOL(IO::FILE_NAME, folder.path()).getData("__tallomir__TIP__hand"), Value(true));

    IO::deleteData("TIP__hand");
    EXPECT_TRUE(IO::readData("TIP__hand").isNull());
    EXPECT_EQ(IO::readData("_LevelBase_LN_set_PV027_Pramvale_1"), Value(true));
    IO::deleteAllData();
    EXPECT_TRUE(IO::readData("_LevelBase_LN_set_PV027_Pramvale_1").isNull());
    EXPECT_EQ(SOL(IO::FILE_NAME, folder.path()).getData("__tallomir__TIP__x"), Value());
}

TEST_F(IOTest, DeletingWithoutAKeyRaises) {
    try {
        IO::deleteData("");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Please set the key to delete!");
    }
}

TEST_F(IOTest, DeleteAllDataEmptiesTheWholeEncryptedStore) {
    IO::writeData("a", 1);
    IO::writeData("b", 2);
    IO::deleteAllData();
    EXPECT_TRUE(IO::readData("a").isNull());
    EXPECT_TRUE(sealedEntries(file(IO::ENCRYPTED_STORE_NAME)).empty());
}

TEST_F(IOTest, ChangedOrMovedEntriesAreRejected) {
    IO::writeData("a", "first");
    IO::writeData("b", "second");
    fs::path store = file(IO::ENCRYPTED_STORE_NAME);
    ValueRecord original = sealedEntries(store);

    struct Case {
        const char* what;
        ValueRecord entries;
    };
    ValueRecord changed = original;
    Bytes bytes = changed["__tallomir__a"].asBytes();
    ASSERT_GE(bytes.size(), 1u);
    bytes[bytes.size() - 1] ^= 1;
    changed["__tallomir__a"] = bytes;
    ValueRecord swapped = original;
    swapped["__tallomir__a"] = original["__tallomir__b"];
    const Case cases[] = {{"a changed byte", changed}, {"an entry copied under another name", swapped}};

    for (const auto& c : cases) {
        writeSealedEntries(store, c.entries);
        useStorage();
        errors.clear();
        EXPECT_TRUE(IO::readData("a").isNull()) << c.what;
        EXPECT_TRUE(errorMentions("does not open")) << c.what;
        EXPECT_EQ(IO::readData("b"), Value("second")) << c.what;
    }

    writeSealedEntries(store, original);
    fs::remove(file(IO::KEY_FILE_NAME));
    std::ofstream(file(IO::KEY_FILE_NAME), std::ios::binary) << std::string(EncryptedStore::KEY_BYTES, 'k');
    useStorage();
    EXPECT_TRUE(IO::readData("b").isNull()) << "another key";
}

TEST_F(IOTest, ADamagedEncryptedStoreIsKeptAsideAndTheFallbackServes) {
    IO::writeData("kept", 1);
    writeText(file(IO::ENCRYPTED_STORE_NAME), "not a store at all");
    useStorage();

    IO::writeData("flag", true);
    EXPECT_EQ(IO::readData("flag"), Value(true));
    EXPECT_TRUE(errorMentions("damaged"));
    fs::path aside = file(std::string(IO::ENCRYPTED_STORE_NAME) + ".damaged-1");
    std::ifstream in(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a store at all");
    EXPECT_EQ(SOL(IO::FILE_NAME, folder.path()).getData("__tallomir__flag"), Value(true));
}

TEST_F(IOTest, ADamagedSharedStoreIsKeptAsideAndStartsEmpty) {
    useStorage(false);
    IO::writeData("a", 1);
    Bytes bytes = *StorageFile::read(file(IO::FILE_NAME), 1 << 20);
    bytes[bytes.size() / 2] ^= 0x40;
    StorageFile::writeAtomically(file(IO::FILE_NAME), bytes);
    useStorage(false);

    EXPECT_TRUE(IO::readData("a").isNull());
    IO::writeData("b", 2);
    EXPECT_EQ(IO::readData("b"), Value(2));
    EXPECT_TRUE(errorMentions("damaged"));
    EXPECT_EQ(*StorageFile::read(file(std::string(IO::FILE_NAME) + ".damaged-1"), 1 << 20), bytes);
}

TEST_F(IOTest, AValueThatCannotBeStoredLeavesTheStoresIntact) {
    IO::writeData("a", 1);
    IO::writeData("f", Callback::make([] {}));
    EXPECT_TRUE(IO::readData("f").isNull());
    useStorage();
    EXPECT_EQ(IO::readData("a"), Value(1));
}

TEST_F(IOTest, FileHelpersStayInsideTheStorageFolder) {
    EXPECT_TRUE(IO::writeFile("shots/one.bin", Bytes{1, 2, 3}));
    EXPECT_EQ(IO::readFile("shots/one.bin"), Bytes({1, 2, 3}));
    EXPECT_TRUE(IO::writeFile("shots/one.bin", Bytes{4}));
    EXPECT_EQ(IO::readFile("shots/one.bin"), Bytes({4}));
    EXPECT_TRUE(IO::deleteFile("shots/one.bin"));
    EXPECT_FALSE(IO::readFile("shots/one.bin").has_value());
    EXPECT_FALSE(IO::deleteFile("shots/one.bin"));

    // A name beside the storage folder that no other program uses.
    const std::string escaped = folder.path().filename().string() + "-escaped";
    const std::string refused[] = {"", "/tmp/x", "../" + escaped, "a/../../" + escaped, "a/..", ".", "./x"};
    for (const std::string& name : refused) {
        EXPECT_FALSE(IO::writeFile(name, Bytes{1})) << name;
        EXPECT_FALSE(IO::readFile(name).has_value()) << name;
        EXPECT_FALSE(IO::deleteFile(name)) << name;
    }
    EXPECT_FALSE(fs::exists(folder.path().parent_path() / escaped));
}
