/*
 * Tests the topic-record layer against exact expectations. It covers matching member names to
 * coding keys, decoding a JSON array of topic records with word-for-word error text, building the
 * detail page (width text, fixed head, whole page, base URL) and loading chapter files from the
 * bundle. Each decoding row runs through both decodeTopicRecords and the padded in-place entry
 * point, and checkDecoded compares either a one-line description of the records or the full error.
 * Bundle tests set the main bundle path first and clear it on the way out. The chapter tests
 * install a file-read observer to prove that each chapter's array is read once and then shared,
 * even under eight simultaneous first calls.
 */
#include "catalogue/detailpage.h"
#include "catalogue/modeldata.h"
#include "catalogue/recordarray.h"
#include "catalogue/topicrecord.h"
#include "platform/bundle/bundle.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <latch>
#include <thread>

using namespace zelmora;

namespace {

// "id title detail p=PARENT o=ORDER" per record, joined by " | ".
QString describe(const std::vector<TopicRecord> &records)
{
    // One entry per record, so an empty vector joins to an empty string, which is what the "empty
    // array" rows expect.
    QStringList parts;
    for (const auto &r : records) {
        // The three string arguments are filled in one pass and order then takes %5. An absent
        // parent prints "none", giving for example "1 a b p=none o=2".
        parts << QStringLiteral("%1 %2 %3 p=%4 o=%5")
                     .arg(r.id)
                     .arg(QString::fromStdString(r.title), QString::fromStdString(r.detail),
                          r.parentid ? QString::number(*r.parentid) : QStringLiteral("none"))
                     .arg(r.order);
    }
    // A record with an empty detail leaves two spaces in a row, as in "5 x  p=none o=9".
    return parts.join(QStringLiteral(" | "));
}

// A decode gives the described records, or no records and the error when one is expected.
void checkDecoded(const TopicDecodeResult &result, const QString &records, const QString &error)
{
    // An empty expected error is how a row says the decode must succeed.
    if (error.isEmpty()) {
        // On failure the decoder's own error text becomes the test message.
        QVERIFY2(result.ok(), result.error->c_str());
        QCOMPARE(describe(result.records), records);
    } else {
        QVERIFY(!result.ok());
        // A failed decode must carry no partial records, even when earlier elements were valid.
        QVERIFY(result.records.empty());
        QCOMPARE(QString::fromStdString(*result.error), error);
    }
}

// Built at compile time by joining the ZELMORA_TEST_SOURCE_DIR literal with the fixture path. It
// is used as the main bundle path by the URL and loader tests.
const QString fixtureBundle = QStringLiteral(ZELMORA_TEST_SOURCE_DIR "/catalogue/fixtures/bundle");

} // namespace

// Each private slot runs as a test function, and each slot ending in _data supplies the rows for
// the slot of the same name without the suffix.
class TestTopicRecord : public QObject
{
    Q_OBJECT
private slots:
    void codingKeys_data();
    void codingKeys();
    void decoding_data();
    void decoding();
    void missingCommaInShippedFileNamesItsPlace();
    void reportedArraySize_data();
    void reportedArraySize();

    void widthDescription_data();
    void widthDescription();
    void pageHead();
    void wholePage_data();
    void wholePage();
    void baseURL();
    void shippedLinksStayInPage();

    void loaderKeepsFileOrder();
    void chaptersReadTheirFilesOnce();
    void concurrentFirstReadsLoadOnce();
};

void TestTopicRecord::codingKeys_data()
{
    QTest::addColumn<QString>("text");
    // Keys are compared as plain ints so that -1 can stand for codingKey finding nothing.
    QTest::addColumn<int>("key"); // -1: no key
    using K = TopicRecord::CodingKeys;
    QTest::newRow("id") << "id" << int(K::id);
    QTest::newRow("title") << "title" << int(K::title);
    QTest::newRow("detail") << "detail" << int(K::detail);
    QTest::newRow("parentid") << "parentid" << int(K::parentid);
    QTest::newRow("order") << "order" << int(K::order);
    // Matching is exact and case-sensitive, with no trimming, so "ID", "parentId", "parent_id",
    // "id " and the empty string all give no key.
    QTest::newRow("capital ID") << "ID" << -1;
    QTest::newRow("camel parentId") << "parentId" << -1;
    QTest::newRow("snake parent_id") << "parent_id" << -1;
    QTest::newRow("trailing space") << "id " << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestTopicRecord::codingKeys()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    // The std::string is kept in a named local so the string_view handed to codingKey points at
    // live storage.
    const std::string utf8 = text.toStdString();
    const auto made = TopicRecord::codingKey(std::string_view(utf8));
    // An empty optional maps to -1 so it can be compared with the key column.
    QCOMPARE(made ? int(*made) : -1, key);
    // For every found key, stringValue must give back exactly the text that produced it.
    if (made)
        QCOMPARE(QString::fromUtf8(TopicRecord::stringValue(*made)), text);
    // No key has an integer form.
    for (int i : {-1, 0, 1, 4, 5})
        QVERIFY(!TopicRecord::codingKey(i));
}

void TestTopicRecord::decoding_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("records"); // when decoding succeeds
    QTest::addColumn<QString>("error");   // when it fails: the whole description

    // ok rows leave the error column empty and fails rows leave the records column empty;
    // checkDecoded chooses its branch from that.
    auto ok = [](const char *name, const QByteArray &json, const char *records) {
        QTest::newRow(name) << json << QString::fromUtf8(records) << QString();
    };
    auto fails = [](const char *name, const QByteArray &json, const char *error) {
        QTest::newRow(name) << json << QString() << QString::fromUtf8(error);
    };

    // Whitespace around the array is allowed, and an empty array decodes to no records and no
    // error.
    ok("empty array", " [ ] ", "");
    ok("parentid present", R"([{"id":1,"title":"a","detail":"b","parentid":7,"order":2}])", "1 a b p=7 o=2");
    ok("parentid absent", R"([{"id":1,"title":"a","detail":"b","order":2}])", "1 a b p=none o=2");
    // Of the five members only parentid may be absent or null; both become an empty optional and
    // print as "none".
    ok("parentid null", R"([{"id":1,"title":"a","detail":"b","parentid":null,"order":2}])", "1 a b p=none o=2");
    // Member names match exactly, so "parentId" and "ParentID" are unknown members, are ignored,
    // and leave parentid unset.
    ok("capitalised parent member is another member",
       R"([{"id":1,"title":"a","detail":"b","parentId":7,"ParentID":8,"order":2}])", "1 a b p=none o=2");
    ok("other members ignored",
       R"([{"extra":{"x":[1,null]},"id":1,"title":"a","detail":"b","order":2,"id2":"z","Title":3}])",
       "1 a b p=none o=2");
    ok("members in any order", R"([{"order":2,"detail":"b","parentid":-3,"title":"a","id":1}])", "1 a b p=-3 o=2");
    // Records are neither deduplicated nor sorted by order: two records with id 5 come out in
    // array order with orders 9 then 1.
    ok("duplicate ids and array order kept",
       R"([{"id":5,"title":"x","detail":"","order":9},{"id":5,"title":"y","detail":"","order":1}])",
       "5 x  p=none o=9 | 5 y  p=none o=1");
    // The full signed 64-bit range is accepted, and -0 reads as the integer 0.
    ok("64-bit bounds",
       R"([{"id":9223372036854775807,"title":"a","detail":"b","parentid":-9223372036854775808,"order":-0}])",
       "9223372036854775807 a b p=-9223372036854775808 o=0");
    // Escapes are decoded while the other text is kept byte for byte, including markup and the
    // backslash-n escape in detail.
    ok("arabic and escapes verbatim",
       R"([{"id":1,"title":"\u0646\u0643\u062a\u0629 \"x\"","detail":"<p>س</p>\n","order":1}])",
       "1 نكتة \"x\" <p>س</p>\n p=none o=1");

    // Member errors take the form: element index, member name in quotes, then the reason.
    fails("capitalised id", R"([{"ID":1,"title":"a","detail":"b","order":2}])",
          R"(element 0, member "id": required member is missing)");
    fails("order null", R"([{"id":1,"title":"a","detail":"b","order":null}])",
          R"(element 0, member "order": found null where an integer is required)");
    fails("order missing", R"([{"id":1,"title":"a","detail":"b"}])",
          R"(element 0, member "order": required member is missing)");
    fails("title null", R"([{"id":1,"title":null,"detail":"b","order":2}])",
          R"(element 0, member "title": found null where a string is required)");
    fails("id a string", R"([{"id":"1","title":"a","detail":"b","order":2}])",
          R"(element 0, member "id": expected an integer, found a string)");
    fails("title a number", R"([{"id":1,"title":4,"detail":"b","order":2}])",
          R"(element 0, member "title": expected a string, found an integer)");
    fails("parentid a string", R"([{"id":1,"title":"a","detail":"b","parentid":"7","order":2}])",
          R"(element 0, member "parentid": expected an integer, found a string)");
    // This value passes the JSON parse but fails when read as a signed member; a value past 64
    // bits fails at the parse itself, as a later row shows.
    fails("id above int64", R"([{"id":9223372036854775808,"title":"a","detail":"b","order":2}])",
          R"(element 0, member "id": the integer 9223372036854775808 does not fit a signed 64-bit integer)");
    fails("order with a fraction", R"([{"id":1,"title":"a","detail":"b","order":1.5}])",
          R"(element 0, member "order": expected an integer, found a number with a fraction or exponent)");
    // Integers are only numbers written as integers: 3.0 and 1e2 are not.
    fails("3.0 is not an integer", R"([{"id":3.0,"title":"a","detail":"b","order":2}])",
          R"(element 0, member "id": expected an integer, found a number with a fraction or exponent)");
    fails("1e2 is not an integer", R"([{"id":1,"title":"a","detail":"b","order":1e2}])",
          R"(element 0, member "order": expected an integer, found a number with a fraction or exponent)");
    // Here order is null, title is a number and id is missing. The error names id, so members are
    // checked in a fixed sequence starting with id, whatever their place in the text.
    fails("first failing read wins", R"([{"order":null,"title":5,"detail":"b"}])",
          R"(element 0, member "id": required member is missing)");
    // Element 0 is valid but element 1 lacks detail, and the whole result is an error with no
    // records.
    fails("later element fails the whole file",
          R"([{"id":1,"title":"a","detail":"b","order":1},{"id":2,"title":"a","order":1}])",
          R"(element 1, member "detail": required member is missing)");
    fails("element not an object", R"([{"id":1,"title":"a","detail":"b","order":1},[1]])",
          "element 1: expected an object, found an array");
    // Errors about the outer value use the prefix "top-level value" in place of an element index.
    fails("top level an object", R"({"id":1,"title":"a","detail":"b","order":1})",
          "top-level value: expected an array, found an object");
    fails("top level a string", R"("[]")", "top-level value: expected an array, found a string");

    // A byte-order mark opens the text and is no part of it; anywhere else it is a
    // character like any other.
    ok("byte-order mark", "\xEF\xBB\xBF[{\"id\":1,\"title\":\"a\",\"detail\":\"b\",\"order\":2}]", "1 a b p=none o=2");
    ok("byte-order mark, empty array", "\xEF\xBB\xBF[]", "");
    // Only the first mark is skipped; the second is then an unexpected character at column 1.
    fails("two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF[]",
          "not valid JSON: Unexpected character 'U+FEFF' around line 1, column 1.");
    // Once the mark is dropped nothing is left, so the error matches the one for an empty file.
    fails("byte-order mark alone", "\xEF\xBB\xBF", "not valid JSON: Unexpected end of file around line 1, column 1.");

    // Syntax errors say where: lines end at LF, CR LF or CR; columns count characters.
    fails("missing comma between records", "[\n  {\"id\": 1},\n  {\"id\": 2}\n  {\"id\": 3}\n]",
          "not valid JSON: Unexpected character '{' after value in array around line 4, column 3.");
    fails("missing comma between members", "[{\"id\": 1\n \"title\": \"a\"}]",
          "not valid JSON: Unexpected character '\"' after value in object around line 2, column 2.");
    fails("columns count characters", "[\"\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85\" x]",
          "not valid JSON: Unexpected character 'x' after value in array around line 1, column 9.");
    fails("CR LF is one line break", "[\r\n1,\r\n\r\n2 3]",
          "not valid JSON: Unexpected character '3' after value in array around line 4, column 3.");
    fails("CR alone breaks a line", "[1,\r2,\r]", "not valid JSON: Unexpected character ']' around line 3, column 1.");
    fails("trailing comma in object", "[{\"id\": 1,}]",
          "not valid JSON: Unexpected character '}' in object around line 1, column 11.");
    fails("key without colon", "[{\"id\" 1}]",
          "not valid JSON: Unexpected character '1' after key in object around line 1, column 8.");
    fails("unquoted key", "[{id: 1}]", "not valid JSON: Unexpected character 'i' in object around line 1, column 3.");
    // After a complete top-level value only whitespace may follow; the second '[' is at column 4.
    fails("text after the array", "[] []",
          "not valid JSON: Unexpected character '[' after top-level value around line 1, column 4.");
    fails("empty file", "", "not valid JSON: Unexpected end of file around line 1, column 1.");
    fails("cut short", "[{\"id\": 1,\n", "not valid JSON: Unexpected end of file around line 2, column 1.");
    fails("unterminated string", "[\n \"abc]", "not valid JSON: Unterminated string starting around line 2, column 2.");
    fails("raw line feed in a string", "[\"a\nb\"]",
          "not valid JSON: Unescaped control character '0x0A' around line 1, column 4.");
    fails("bad escape", R"(["a\x"])", "not valid JSON: Invalid escape sequence '\\x' around line 1, column 4.");
    fails("lone high surrogate", R"(["\ud834x"])",
          "not valid JSON: High surrogate not followed by a low surrogate in escape sequence around line 1, column 3.");
    fails("invalid UTF-8 in a string", "[\"a\xff\"]",
          "not valid JSON: Unable to convert data to a string around line 1, column 4.");
    // Number errors point at the first character of the number, column 2 after '['.
    fails("leading zero", "[01]", "not valid JSON: Number with leading zero around line 1, column 2.");
    fails("number without digits after the point", "[1.]",
          "not valid JSON: Invalid number '1.' around line 1, column 2.");
    // This is one more than the largest unsigned 64-bit value, so it fails at the parse rather
    // than as a member.
    fails("integer beyond 64 bits", "[18446744073709551616]",
          "not valid JSON: Number 18446744073709551616 is not representable around line 1, column 2.");
    fails("number beyond a double", "[1e400]",
          "not valid JSON: Number 1e400 is not representable around line 1, column 2.");
    // The mantissa fits, but the exponent pushes the value past what a double can hold.
    fails("exponent at the end of its type", "[12345678901e9223372036854775801]",
          "not valid JSON: Number 12345678901e9223372036854775801 is not representable around line 1, column 2.");
    // The literal breaks off at ']', column 5, and that is where the error points.
    fails("misspelt literal", "[nul]", "not valid JSON: Invalid literal, expected 'null' around line 1, column 5.");
    fails("single quotes", "['a']", "not valid JSON: Unexpected character ''' around line 1, column 2.");
    // 1025 nested arrays exceed the parser's depth limit. The next row shows 1024 passes the parse
    // and fails only because element 0 is not an object.
    fails("too deep", QByteArray(1025, '[') + QByteArray(1025, ']'),
          "not valid JSON: Too many nested arrays or dictionaries around line 1, column 1025.");
    fails("deepest allowed", QByteArray(1024, '[') + QByteArray(1024, ']'),
          "element 0: expected an object, found an array");
}

void TestTopicRecord::decoding()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, records);
    QFETCH(QString, error);
    // The view covers exactly the row's bytes, with nothing after them.
    const TopicDecodeResult result = decodeTopicRecords(std::string_view(json.constData(), size_t(json.size())));
    checkDecoded(result, records, error);
    // The loader's entry point, reading in place, says the same.
    QByteArray padded = json;
    // The padded entry point expects topicRecordsPadding() bytes after the text. The length passed
    // still excludes them, so both calls must give identical results for every row.
    padded.append(QByteArray(qsizetype(topicRecordsPadding()), ' '));
    checkDecoded(decodeTopicRecordsPadded(padded.constData(), size_t(json.size())), records, error);
}

// Each comma that ends a line of a shipped chapter file, taken out in turn: the error
// names the line after it and the column of the first thing written there.
void TestTopicRecord::missingCommaInShippedFileNamesItsPlace()
{
    // The real chapter file from the resources folder, found relative to the test source
    // directory.
    QFile file(QStringLiteral(ZELMORA_TEST_SOURCE_DIR "/../resources/topics1.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Splitting on LF alone matches the line count the parser reports for this file.
    const QList<QByteArray> lines = file.readAll().split('\n');
    int tried = 0;
    // The last line is excluded so that lines[i + 1] always exists.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].endsWith(','))
            continue;
        // Each pass works on a fresh copy, so exactly one comma is missing at a time.
        QList<QByteArray> broken = lines;
        broken[i].chop(1);
        const QByteArray json = broken.join('\n');
        const auto result = decodeTopicRecords(std::string_view(json.constData(), size_t(json.size())));
        QVERIFY(!result.ok());
        const QByteArray next = lines[i + 1];
        // Indentation width plus one: for a next line "  {\"id\": 2}", the size 11 minus the
        // trimmed size 9, plus 1, gives column 3.
        const qsizetype column = next.size() - next.trimmed().size() + 1; // the lines open with spaces only
        // A next line opening with '{' means the comma was missing between array elements;
        // otherwise it was missing between members of an object.
        const QString expected =
            QStringLiteral("not valid JSON: Unexpected character '%1' after value in %2 around line %3, column %4.")
                .arg(QChar::fromLatin1(next.trimmed().at(0)))
                .arg(next.trimmed().startsWith('{') ? QStringLiteral("array") : QStringLiteral("object"))
                .arg(i + 2)
                .arg(column);
        QCOMPARE(QString::fromStdString(*result.error), expected);
        ++tried;
    }
    // Requires more than 50 commas to have been tried, so a shrunken or emptied file cannot pass
    // unnoticed.
    QVERIFY(tried > 50);
}

// The parser reports an array's size exactly below saturatedArraySize and as exactly
// that from there on, however many elements follow. An array of three elements stands
// in for a longer one here, given each size the decoder may be handed.
void TestTopicRecord::reportedArraySize_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qulonglong>("reported");
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("error");

    const QByteArray three = R"([{"id":1,"title":"a","detail":"x","order":3},
                                 {"id":2,"title":"b","detail":"y","parentid":1,"order":2},
                                 {"id":3,"title":"c","detail":"z","order":1}])";
    const QString all = QStringLiteral("1 a x p=none o=3 | 2 b y p=1 o=2 | 3 c z p=none o=1");
    // The count that marks a saturated size in these rows.
    const qulonglong saturated = 0xFFFFFF;
    QTest::newRow("exact") << three << 3ull << all << QString();
    QTest::newRow("saturated") << three << saturated << all << QString();
    // Counts below the real size, even 0, still yield all three records, so the decoded output
    // does not depend on the count.
    QTest::newRow("fewer than there are") << three << 1ull << all << QString();
    QTest::newRow("none") << three << 0ull << all << QString();
    // A saturated count still lets a failure in the last element, index 2, fail the whole decode.
    QTest::newRow("saturated, last element fails")
        << QByteArray(R"([{"id":1,"title":"a","detail":"x","order":3},{"id":2,"title":"b","detail":"y","order":2},)"
                      R"({"id":3,"title":"c","order":1}])")
        << saturated << QString() << QStringLiteral(R"(element 2, member "detail": required member is missing)");
    // An empty array with a saturated count decodes to no records and no error.
    QTest::newRow("saturated, empty") << QByteArray("[]") << saturated << QString() << QString();
}

void TestTopicRecord::reportedArraySize()
{
    QFETCH(QByteArray, json);
    QFETCH(qulonglong, reported);
    QFETCH(QString, records);
    QFETCH(QString, error);
    // The JSON is parsed to a DOM first, and get(array) succeeds only when the top-level value is
    // an array.
    simdjson::dom::parser parser;
    simdjson::dom::array array;
    QCOMPARE(parser.parse(json.constData(), std::size_t(json.size())).get(array), simdjson::SUCCESS);

    // decodeRecordArray takes the already parsed array together with the element count under test.
    const TopicDecodeResult result = decodeRecordArray(array, std::size_t(reported));
    checkDecoded(result, records, error);
}

void TestTopicRecord::widthDescription_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("text");
    // Whole values keep ".0", and digits are the fewest that round-trip. Fixed notation covers
    // 0.0001 up to just below 1e16; outside that, an exponent with a sign and at least two digits
    // is used, so 0.00001 gives "1e-05" and 1e16 gives "1e+16".
    QTest::newRow("whole") << 390.0 << "390.0";
    QTest::newRow("half") << 320.5 << "320.5";
    QTest::newRow("zero") << 0.0 << "0.0";
    // The sign of negative zero is kept in the text.
    QTest::newRow("negative zero") << -0.0 << "-0.0";
    // 1126/3 needs 16 significant digits to read back as the same double, and no more are printed.
    QTest::newRow("shortest round trip") << 1126.0 / 3.0 << "375.3333333333333";
    QTest::newRow("tenth") << 0.1 << "0.1";
    QTest::newRow("hundred thousand") << 100000.0 << "100000.0";
    QTest::newRow("million") << 1e6 << "1000000.0";
    QTest::newRow("negative whole") << -390.0 << "-390.0";
    QTest::newRow("smallest without exponent") << 0.0001 << "0.0001";
    QTest::newRow("small digits") << 0.000123 << "0.000123";
    QTest::newRow("below 0.0001") << 0.00001 << "1e-05";
    QTest::newRow("just below 0.0001") << 0.0000999 << "9.99e-05";
    QTest::newRow("largest below 1e16") << 9999999999999998.0 << "9999999999999998.0";
    QTest::newRow("1e16") << 1e16 << "1e+16";
    QTest::newRow("digits from 1e16") << 12345678901234567890.0 << "1.2345678901234567e+19";
    QTest::newRow("negative large") << -1.5e300 << "-1.5e+300";
    QTest::newRow("three digit exponent below") << 5e-324 << "5e-324";
    QTest::newRow("fraction of a large number") << 123456.789 << "123456.789";
}

void TestTopicRecord::widthDescription()
{
    QFETCH(double, width);
    QFETCH(QString, text);
    QCOMPARE(doubleDescription(width), text);
    // The text must also parse back to the width it came from.
    QCOMPARE(doubleDescription(width).toDouble(), width);
}

void TestTopicRecord::pageHead()
{
    // The head written out piece by piece; a quoted piece keeps its two double quotes.
    const QStringList pieces{
        QStringLiteral("<html xmlns="),
        QStringLiteral("\"http://www.w3.org/1999/xhtml\""),
        QStringLiteral("><head><meta content="),
        QStringLiteral("\"text/html; charset=UTF-8\""),
        QStringLiteral(" http-equiv="),
        QStringLiteral("\"Content-Type\""),
        QStringLiteral("/><script>window.onload = function() {var anchors = document.getElementsByTagName("),
        QStringLiteral("\"a\""),
        QStringLiteral(");for (var i = 0; i < anchors.length; i++) {anchors[i].onclick = function() {return false;};}};"
                       "</script>"),
        QStringLiteral("<style>"),
        QStringLiteral("h4{color:red;}"),
        QStringLiteral("h3{color:red;}"),
        QStringLiteral("body{ direction:rtl;text-align:right;font-size: 32pt;-webkit-Text-Size-Adjust: none;"
                       "color:#422604;background-color:#ffffff;}"),
        QStringLiteral("img{height:auto;width:500px;max-width:500px;max-height:500px;}"),
        QStringLiteral("table{border-width: 1px;border-spacing: 2px;border-style: outset;border-color: gray;"
                       "border-collapse: separate;background-color: transparent;"),
    };
    // The head is fixed text, and the pieces join with no separator between them.
    QCOMPARE(detailPageHead(), pieces.join(QString()));
    const QByteArray head = detailPageHead().toUtf8();
    // Every byte is below 0x80, so the UTF-8 size of 665 is also the character count.
    QCOMPARE(head.size(), 665);
    QVERIFY(std::all_of(head.begin(), head.end(), [](char c) { return uchar(c) < 0x80; }));
    QVERIFY(head.startsWith("<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>"));
    // The head stops inside the open table rule; assembleDetailPage continues it with the width
    // and then closes the brace.
    QVERIFY(head.endsWith("border-collapse: separate;background-color: transparent;"));
}

void TestTopicRecord::wholePage_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("tail"); // the page after the head
    // The same rule body is used for both th and td.
    const QString cell = QStringLiteral(
        "{border-width: 1px;padding: 1px;border-style: outset;border-color: gray;background-color: transparent;}");
    // Follows the width: sets the table font size, closes the table rule, adds the cell rules,
    // then closes style and head and opens body.
    const QString rules = QStringLiteral("font-size: 10pt;}table th") + cell + QStringLiteral("table td") + cell +
                          QStringLiteral("</style></head><body>");
    // The width uses the doubleDescription form, the title goes into an h2, and the html follows
    // unchanged.
    QTest::newRow("record") << 390.0 << QStringLiteral("نكتة") << QStringLiteral("<p>س</p><img src=\"a.svg\">")
                            << QStringLiteral("width:390.0px;") + rules +
                                   QStringLiteral("<h2>نكتة</h2><p>س</p><img src=\"a.svg\"></body></html>");
    // A zero width is still written out, as "0.0px".
    QTest::newRow("unsized web view") << 0.0 << QStringLiteral("t") << QStringLiteral("h")
                                      << QStringLiteral("width:0.0px;") + rules +
                                             QStringLiteral("<h2>t</h2>h</body></html>");
    QTest::newRow("empty title") << 320.5 << QString() << QStringLiteral("<p>x</p>")
                                 << QStringLiteral("width:320.5px;") + rules +
                                        QStringLiteral("<h2></h2><p>x</p></body></html>");
    // The title is inserted as given, so its markup and the bare '&' appear unchanged inside the
    // h2.
    QTest::newRow("empty body, markup in title")
        << 390.0 << QStringLiteral("<i>a & b</i>") << QString()
        << QStringLiteral("width:390.0px;") + rules + QStringLiteral("<h2><i>a & b</i></h2></body></html>");
}

void TestTopicRecord::wholePage()
{
    QFETCH(double, width);
    QFETCH(QString, title);
    QFETCH(QString, html);
    QFETCH(QString, tail);
    // The whole page is the fixed head followed by the row's tail.
    QCOMPARE(assembleDetailPage(width, title, html), detailPageHead() + tail);
}

void TestTopicRecord::baseURL()
{
    // A bundle with no pics folder yields a URL ending in "/pics" with no trailing slash.
    QTemporaryDir withoutPics;
    platform::Bundle::setMainBundlePath(withoutPics.path());
    QCOMPARE(detailPageBaseURL(), QUrl::fromLocalFile(withoutPics.path() + QStringLiteral("/pics")));
    platform::Bundle::setMainBundlePath(fixtureBundle);
    // With the fixture's pics folder present, the URL ends in a slash, so relative names resolve
    // inside it: "cup.svg" becomes pics/cup.svg.
    QCOMPARE(detailPageBaseURL().toString(), QUrl::fromLocalFile(fixtureBundle).toString() + QStringLiteral("/pics/"));
    QCOMPARE(detailPageBaseURL().resolved(QUrl(QStringLiteral("cup.svg"))).toLocalFile(),
             QDir(fixtureBundle).absoluteFilePath(QStringLiteral("pics/cup.svg")));
    // Cleared so later tests do not inherit this bundle path.
    platform::Bundle::setMainBundlePath({});
}

void TestTopicRecord::shippedLinksStayInPage()
{
    // Every link and source in the shipped texts is a place in the page or a file of the
    // package: no scheme, no host.
    platform::Bundle::setMainBundlePath(QStringLiteral(ZELMORA_BUILD_BUNDLE_DIR));
    // Captures the attribute name and its quoted value, in any letter case and with optional
    // spaces around '='.
    const QRegularExpression reference(QStringLiteral(R"((href|src)\s*=\s*["']([^"']*)["'])"),
                                       QRegularExpression::CaseInsensitiveOption);
    // A value counts as outside when, after leading spaces, it opens with a scheme (a letter, then
    // letters, digits, '+', '.' or '-', then a colon), with "//" or with a backslash. "#top" and
    // "pics/a.svg" do not match.
    const QRegularExpression outside(QStringLiteral(R"(^\s*([a-z][a-z0-9+.-]*:|//|\\))"),
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList wrong;
    int links = 0;
    // Chapters 1 to 5 map to topics1.json through topics5.json in the build bundle.
    for (int chapter = 1; chapter <= 5; ++chapter) {
        const QString file = QStringLiteral("topics%1.json").arg(chapter);
        for (const TopicRecord &record : loadTopicRecords(file)) {
            auto matches = reference.globalMatch(QString::fromStdString(record.detail));
            while (matches.hasNext()) {
                const auto match = matches.next();
                // Only href attributes are counted, with the comparison result added as 0 or 1;
                // src values are checked but not counted.
                links += match.captured(1).toLower() == QLatin1String("href");
                if (outside.match(match.captured(2)).hasMatch())
                    wrong << QStringLiteral("%1 record %2: %3").arg(file).arg(record.id).arg(match.captured(0));
            }
        }
    }
    // Cleared before the checks, since a failing QVERIFY returns at once and would skip the reset.
    platform::Bundle::setMainBundlePath({});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    QVERIFY(links >= 2); // the shipped texts do hold links
}

void TestTopicRecord::loaderKeepsFileOrder()
{
    platform::Bundle::setMainBundlePath(fixtureBundle);
    const auto records = loadTopicRecords(QStringLiteral("topics5.json"));
    // Records come out in file order, not sorted by their order member.
    QCOMPARE(records.size(), size_t(3));
    QCOMPARE(records[0].id, 501); // first in the file, although its order is 2
    QCOMPARE(records[1].parentid, std::optional<std::int64_t>(501));
    QCOMPARE(records[2].parentid, std::nullopt);
    QVERIFY(loadTopicRecords(QStringLiteral("topics3.json")).empty());
    platform::Bundle::setMainBundlePath({});
}

void TestTopicRecord::chaptersReadTheirFilesOnce()
{
    platform::Bundle::setMainBundlePath(fixtureBundle);
    QStringList reads;
    // Every file name the loader reads is appended to reads.
    setTopicFileReadObserver([&](const QString &name) { reads << name; });
    const auto first = chapter1Records();
    const auto second = chapter2Records();
    // chapter1Records reads topics5.json and chapter2Records reads topics1.json, so chapter
    // numbers and file numbers differ.
    QCOMPARE(reads, QStringList({QStringLiteral("topics5.json"), QStringLiteral("topics1.json")}));
    QCOMPARE(first->front().id, 501);
    QCOMPARE(second->front().id, 101);
    // Both calls return the same shared array; pointer equality proves nothing was loaded again.
    QCOMPARE(chapter1Records(), first); // the same array, not a new load
    QCOMPARE(chapter2Records(), second);
    // The repeated calls added no reads.
    QCOMPARE(reads.size(), 2);
    // Removed before reads goes out of scope, because the observer captures it by reference.
    setTopicFileReadObserver({});
    platform::Bundle::setMainBundlePath({});
}

void TestTopicRecord::concurrentFirstReadsLoadOnce()
{
    platform::Bundle::setMainBundlePath(fixtureBundle);
    // The observer may run on any worker thread, so appends to reads are serialised.
    QMutex mutex;
    QStringList reads;
    setTopicFileReadObserver([&](const QString &name) {
        QMutexLocker lock(&mutex);
        reads << name;
    });
    constexpr int threads = 8;
    // Every thread waits at the latch until all eight arrive, so their first calls to
    // chapter3Records overlap as much as possible.
    std::latch start(threads);
    // Each thread writes only its own slot, so seen needs no lock.
    std::vector<const std::vector<TopicRecord> *> seen(threads);
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) {
        pool.emplace_back([&, i] {
            start.arrive_and_wait();
            // Only the address is kept, for comparing identity once all threads are done.
            seen[size_t(i)] = chapter3Records().get();
        });
    }
    // Joining first ensures every write to seen and reads has finished before the checks.
    for (auto &t : pool)
        t.join();
    // Eight concurrent first calls produced exactly one read of topics2.json.
    QCOMPARE(reads, QStringList{QStringLiteral("topics2.json")});
    for (auto *array : seen) {
        // Every thread received the same array, whose first record has id 201.
        QCOMPARE(array, seen.front());
        QCOMPARE(array->front().id, 201);
    }
    // Cleared before mutex and reads are destroyed, since the observer refers to both.
    setTopicFileReadObserver({});
    platform::Bundle::setMainBundlePath({});
}

// Runs the tests under a QCoreApplication with no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTopicRecord)
#include "test_topicrecord.moc"
