/*
 * Runs read requests through FileQueue and checks what each step does to the request, the open
 * archive and the file slots. A request passes through open, read, close and done, one step per
 * Frame, so it takes four frames when nothing holds it up. Its descriptor points at a Job. Prepare
 * hands out the Job's buffer and Complete copies the data that arrived, and both return the answer
 * the test stored there. Errors do not cut a request short: they travel as a status to the
 * callbacks.
 */
#include "Core/file/BigFile.h"
#include "Core/file/FileQueue.h"
#include "Core/system/System.h"
#include "tools/common/BigWriter.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What one request's callbacks see and answer.
struct Job {
    // The read goes into this string, so a Job has to stay alive and in place until its request
    // has completed.
    std::string buffer;
    // With 0 the request goes on as normal. The tests also use 2, which makes the queue inactive
    // while the current request still finishes.
    int prepareAnswer = 0;
    // With 0 the request is over, with 1 it runs again from the start.
    int completeAnswer = 0;
    int prepares = 0;
    int completes = 0;
    uint32_t readLength = 0;
    uint32_t fileSize = 0;
    // Both statuses begin at -1, so a callback that did not run is not mistaken for one that got
    // FILE_STATUS_OK.
    int32_t prepareStatus = -1;
    int32_t completeStatus = -1;
    std::string result;
};

std::vector<std::string> g_events;

int Prepare(uint32_t readLength, const char *name, void *user, void **outBuffer, uint32_t fileSize, int32_t status)
{
    Job *job = static_cast<Job *>(user);
    job->prepares++;
    job->readLength = readLength;
    job->fileSize = fileSize;
    job->prepareStatus = status;
    // Sized before its address is handed out, because a later resize could move the bytes while
    // the read is still pending.
    job->buffer.assign(readLength, '\0');
    *outBuffer = job->buffer.data();
    g_events.push_back(std::string("prepare ") + name + " " + std::to_string(status));
    return job->prepareAnswer;
}

int Complete(const char *name, const char *archive, void *user, void *buffer, uint32_t length, int32_t status)
{
    Job *job = static_cast<Job *>(user);
    job->completes++;
    job->completeStatus = status;
    job->result = buffer ? std::string(static_cast<char *>(buffer), length) : std::string();
    g_events.push_back(std::string("complete ") + name + " " + archive + " " + std::to_string(status));
    int answer = job->completeAnswer;
    job->completeAnswer = 0; // a repeat runs once
    return answer;
}

// The defaults ask for the whole entry: offset 0, and length -1 for everything up to the end.
// Zeroing first leaves no field undefined, and snprintf cuts a name that is too long but still
// terminates it.
FileQueueDesc ArchiveDesc(const char *archive, const char *entry, Job *job, uint32_t offset = 0, int32_t length = -1)
{
    FileQueueDesc d;
    std::memset(&d, 0, sizeof(d));
    d.fromArchive = 1;
    std::snprintf(d.fileName, sizeof(d.fileName), "%s", entry);
    std::snprintf(d.archivePath, sizeof(d.archivePath), "%s", archive);
    d.offset = offset;
    d.length = length;
    d.prepare = Prepare;
    d.complete = Complete;
    d.userData = job;
    return d;
}

FileQueueDesc FileDesc(const char *file, Job *job, uint32_t offset = 0, int32_t length = -1)
{
    // The file name shares the field that holds the entry name for archive requests. Clearing
    // fromArchive afterwards is what makes this a plain file request.
    FileQueueDesc d = ArchiveDesc("", file, job, offset, length);
    d.fromArchive = 0;
    return d;
}

class FileQueueTest : public ::testing::Test {
protected:
    TestTempDir dir;
    void SetUp() override
    {
        TestEngine_Start();
        File_SetDataFolder(dir.path.c_str());
        File_Init(nullptr);
        BigFile_Init(nullptr);
        FileQueue_Init(nullptr);
        System_SetFileRoot(FILE_ROOT_DATA);
        g_events.clear();
        // The entries hold 4, 4 and 5 bytes. A second archive is needed because just one can be
        // open at a time, so requests for both force a switch.
        std::vector<uint8_t> pack = BigWriter_Build({{"e0", "zero"}, {"e1", "one!"}, {"e2", "two.."}});
        ASSERT_TRUE(TestWriteFile(dir.File("pack.big"), pack.data(), pack.size()));
        std::vector<uint8_t> other = BigWriter_Build({{"x", "x"}});
        ASSERT_TRUE(TestWriteFile(dir.File("other.big"), other.data(), other.size()));
        ASSERT_TRUE(TestWriteFile(dir.File("plain.txt"), "0123456789", 10));
    }
    void TearDown() override
    {
        TestEngine_Stop();
        File_SetDataFolder(nullptr);
    }
    // One frame: the file layer's poll, then the queues.
    static int Frame()
    {
        // The poll comes first so that a read started in the previous frame is complete when the
        // queue looks at it. Swapped, the data would arrive after the queue's step. The result is
        // the number of requests still waiting, or -1 when a step failed.
        File_PollAsync();
        return FileQueue_Poll();
    }
    static int OpenSlots()
    {
        int n = 0;
        for (FileHandle h = 0; h < FILE_SLOT_COUNT; h++) n += File_IsOpen(h);
        return n;
    }
};

TEST_F(FileQueueTest, ArchiveRequestsShareOneOpenArchive)
{
    FileQueue *q = FileQueue_Create(4);
    ASSERT_NE(q, nullptr);
    Job jobs[3];
    const char *names[3] = {"e0", "E1", "e2"};
    for (int i = 0; i < 3; i++) {
        FileQueueDesc d = ArchiveDesc("pack.big", names[i], &jobs[i]);
        int32_t number = -1;
        ASSERT_EQ(FileQueue_Add(q, &number, &d), FILE_STATUS_OK);
        EXPECT_EQ(number, i);
    }
    // Nothing moves before the start.
    EXPECT_EQ(Frame(), 3);
    EXPECT_EQ(FileQueue_GetHeadState(q), FILEQUEUE_STATE_OPEN);
    ASSERT_EQ(FileQueue_Start(q), FILE_STATUS_OK);

    FileHandle archive = -1;
    int frames = 0;
    // The limit of 50 turns a queue that is stuck into a failed check instead of an endless loop.
    while (FileQueue_GetCount(q) > 0 && frames < 50) {
        EXPECT_GE(Frame(), 0);
        frames++;
        if (BigFile_IsOpen()) {
            EXPECT_EQ(OpenSlots(), 1);
            for (FileHandle h = 0; h < FILE_SLOT_COUNT; h++)
                if (File_IsOpen(h)) {
                    // Remembers the first handle seen. A different one in a later frame would mean
                    // that the archive was closed and opened again between requests.
                    if (archive < 0) archive = h;
                    EXPECT_EQ(h, archive) << "the archive was opened again";
                }
        } else {
            // Released only once the third request has been closed.
            EXPECT_TRUE(jobs[2].prepares == 1 || archive < 0) << "frame " << frames;
        }
    }
    EXPECT_EQ(frames, 12); // four steps each: open, read, close, done
    EXPECT_EQ(BigFile_IsOpen(), 0);
    EXPECT_EQ(OpenSlots(), 0);
    EXPECT_EQ(jobs[0].result, "zero");
    EXPECT_EQ(jobs[1].result, "one!");
    EXPECT_EQ(jobs[2].result, "two..");
    EXPECT_EQ(jobs[2].fileSize, 5u);
    for (Job &j : jobs) EXPECT_EQ(j.completeStatus, 0);
}

TEST_F(FileQueueTest, StepsAdvanceOncePerFrame)
{
    FileQueue *q = FileQueue_Create(2);
    Job job;
    // Offset 1 and length 2 pick "ne" out of "one!".
    FileQueueDesc d = ArchiveDesc("pack.big", "e1", &job, 1, 2);
    ASSERT_EQ(FileQueue_Add(q, nullptr, &d), 0);
    FileQueue_Start(q);
    Frame();
    EXPECT_EQ(FileQueue_GetHeadState(q), FILEQUEUE_STATE_READ);
    EXPECT_EQ(job.prepares, 0);
    Frame();
    EXPECT_EQ(FileQueue_GetHeadState(q), FILEQUEUE_STATE_CLOSE);
    EXPECT_EQ(job.prepares, 1);
    EXPECT_EQ(job.readLength, 2u);
    EXPECT_EQ(File_WaitAllAsync(1), FILE_STATUS_BUSY); // the read completes at the next poll
    Frame();
    EXPECT_EQ(FileQueue_GetHeadState(q), FILEQUEUE_STATE_DONE);
    // No other request needs the archive, so the close step releases it. The data is already
    // there, but Complete runs one frame later, in the done step.
    EXPECT_EQ(BigFile_IsOpen(), 0);
    EXPECT_EQ(job.completes, 0);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(job.completes, 1);
    EXPECT_EQ(job.result, "ne");
    EXPECT_EQ(FileQueue_GetHeadState(q), FILEQUEUE_STATE_NONE);
}

TEST_F(FileQueueTest, OffsetBeyondTheEntryReachesBothCallbacksWith10)
{
    FileQueue *q = FileQueue_Create(2);
    Job job;
    // Entry e0 has 4 bytes, so offset 5 lies past its end.
    FileQueueDesc d = ArchiveDesc("pack.big", "e0", &job, 5);
    ASSERT_EQ(FileQueue_Add(q, nullptr, &d), 0);
    FileQueue_Start(q);
    std::vector<int> results;
    for (int i = 0; i < 6; i++) results.push_back(Frame());
    EXPECT_EQ(job.prepareStatus, FILE_STATUS_SEEK_ERROR);
    EXPECT_EQ(job.completeStatus, FILE_STATUS_SEEK_ERROR);
    EXPECT_EQ(job.completes, 1);
    EXPECT_EQ(FileQueue_GetCount(q), 0);
    // The first frame runs just the open step, so the bad offset is found there, before Prepare is
    // called.
    EXPECT_EQ(results[0], -1);
    EXPECT_EQ(BigFile_IsOpen(), 0);
    EXPECT_EQ(OpenSlots(), 0);
}

TEST_F(FileQueueTest, FailuresAreCarriedToTheCallbacks)
{
    // Held by someone else: the queue's archive is busy.
    ASSERT_EQ(BigFile_Open("other.big", nullptr, 0), FILE_STATUS_OK);
    FileQueue *q = FileQueue_Create(4);
    Job busy, missingEntry, missingFile;
    FileQueueDesc d1 = ArchiveDesc("pack.big", "e0", &busy);
    FileQueue_Add(q, nullptr, &d1);
    FileQueue_Start(q);
    // The failed request still takes its four steps. Complete runs in the last one and gets the
    // status of the failed open.
    for (int i = 0; i < 4; i++) Frame();
    EXPECT_EQ(busy.completeStatus, FILE_STATUS_OPEN_FAILED);
    BigFile_Close();

    FileQueueDesc d2 = ArchiveDesc("pack.big", "nope", &missingEntry);
    FileQueueDesc d3 = FileDesc("nofile.bin", &missingFile);
    // The queue stayed active after running empty, so new requests are served without another
    // start. The eight frames below are four for each of them.
    FileQueue_Add(q, nullptr, &d2);
    FileQueue_Add(q, nullptr, &d3);
    for (int i = 0; i < 8; i++) Frame();
    EXPECT_EQ(missingEntry.prepareStatus, FILE_STATUS_FAILED);
    EXPECT_EQ(missingEntry.completeStatus, FILE_STATUS_FAILED);
    EXPECT_EQ(missingFile.completeStatus, FILE_STATUS_OPEN_FAILED);
    EXPECT_EQ(FileQueue_GetCount(q), 0);
    EXPECT_EQ(BigFile_IsOpen(), 0);
    EXPECT_EQ(OpenSlots(), 0);
}

TEST_F(FileQueueTest, PlainFileRequestsKeepTheFileOpenBetweenThem)
{
    FileQueue *q = FileQueue_Create(4);
    Job whole, part;
    FileQueueDesc d1 = FileDesc("plain.txt", &whole, 3);    // to the end
    FileQueueDesc d2 = FileDesc("PLAIN.TXT", &part, 1, 2);
    FileQueue_Add(q, nullptr, &d1);
    FileQueue_Add(q, nullptr, &d2);
    FileQueue_Start(q);
    // Offset 3 with length -1 reads 7 bytes, while fileSize reports the full 10 bytes of the file
    // and not the part that is left.
    for (int i = 0; i < 4; i++) Frame();
    EXPECT_EQ(whole.result, "3456789");
    EXPECT_EQ(whole.fileSize, 10u);
    // The next request names the same file in capitals, and the names are compared without regard
    // to case, so the slot is kept.
    EXPECT_EQ(OpenSlots(), 1); // kept for the next request
    for (int i = 0; i < 4; i++) Frame();
    EXPECT_EQ(part.result, "12");
    EXPECT_EQ(OpenSlots(), 0);
}

TEST_F(FileQueueTest, PausedQueueHoldsItsFirstRequest)
{
    FileQueue *q = FileQueue_Create(2);
    Job job;
    FileQueueDesc d = ArchiveDesc("pack.big", "e2", &job);
    FileQueue_Add(q, nullptr, &d);
    int32_t value = 7;
    EXPECT_EQ(FileQueue_Pause(q, 1), FILE_STATUS_FAILED); // not active
    EXPECT_EQ(FileQueue_GetPause(q, &value), FILE_STATUS_FAILED);
    // The out value is written even though the call fails: the 7 from above becomes 0.
    EXPECT_EQ(value, 0);
    FileQueue_Start(q);
    Frame();
    EXPECT_EQ(FileQueue_GetHeadState(q), FILEQUEUE_STATE_READ);
    EXPECT_EQ(FileQueue_Pause(q, 3), FILE_STATUS_OK);
    EXPECT_EQ(FileQueue_GetPause(q, &value), FILE_STATUS_OK);
    // A value other than 0 holds the queue and can be read back, and 0 lets it go on, as the rest
    // of the test shows.
    EXPECT_EQ(value, 3);
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_EQ(FileQueue_GetHeadState(q), FILEQUEUE_STATE_READ);
    EXPECT_EQ(job.prepares, 0);
    FileQueue_Pause(q, 0);
    Frame();
    EXPECT_EQ(FileQueue_GetHeadState(q), FILEQUEUE_STATE_CLOSE);
    EXPECT_EQ(FileQueue_Stop(q), FILE_STATUS_FAILED); // finished the request: none left to drop
    EXPECT_EQ(job.completes, 1);
}

TEST_F(FileQueueTest, CapacityAddRemoveAndClear)
{
    FileQueue *q = FileQueue_Create(2);
    EXPECT_EQ(FileQueue_GetCapacity(q), 2);
    Job a, b, c;
    FileQueueDesc da = ArchiveDesc("pack.big", "e0", &a), db = ArchiveDesc("pack.big", "e1", &b),
                  dc = ArchiveDesc("pack.big", "e2", &c);
    FileQueueDesc three[3] = {da, db, dc};
    int32_t numbers[3];
    // Three requests do not fit into two places, so none is taken. The count of 0 after it shows
    // that the call does not add a part.
    EXPECT_EQ(FileQueue_AddMany(q, numbers, three, 3), FILE_STATUS_FAILED);
    EXPECT_EQ(FileQueue_GetCount(q), 0);
    EXPECT_EQ(FileQueue_Clear(q), FILE_STATUS_FAILED); // nothing to clear
    EXPECT_EQ(FileQueue_AddMany(q, numbers, three, 2), FILE_STATUS_OK);
    EXPECT_EQ(numbers[0], 0);
    EXPECT_EQ(numbers[1], 1);
    EXPECT_EQ(FileQueue_Add(q, nullptr, &dc), FILE_STATUS_FAILED);
    EXPECT_EQ(FileQueue_GetLastRequest(q)->number, 1);

    EXPECT_EQ(FileQueue_Remove(q, 9), FILEQUEUE_STATE_NONE);
    EXPECT_EQ(FileQueue_Remove(q, 1), FILE_STATUS_OK);
    EXPECT_EQ(FileQueue_GetState(q, 1), FILEQUEUE_STATE_NONE);
    int32_t n = -1;
    EXPECT_EQ(FileQueue_Add(q, &n, &dc), FILE_STATUS_OK);
    // Request 1 was removed, yet its number is not given out again, so an old number cannot come
    // to mean a new request.
    EXPECT_EQ(n, 2);
    FileQueue_Start(q);
    Frame();
    EXPECT_EQ(FileQueue_Remove(q, 0), 1); // started
    // The first request is under way, and neither Remove nor Clear can take it out. Stop can,
    // because it finishes that request first.
    EXPECT_EQ(FileQueue_Clear(q), FILE_STATUS_BUSY);
    EXPECT_EQ(FileQueue_Start(q), FILE_STATUS_FAILED);

    FileQueueStats st;
    FileQueue_GetQueueStats(q, &st);
    EXPECT_EQ(st.mostRequests, 2);
    EXPECT_EQ(st.requests, 2);
    EXPECT_EQ(st.capacity, 2);
    EXPECT_EQ(st.active, 1);

    // Stop finishes the request in progress, then drops the rest.
    EXPECT_EQ(FileQueue_Stop(q), FILE_STATUS_OK);
    EXPECT_EQ(a.completes, 1);
    EXPECT_EQ(a.result, "zero");
    EXPECT_EQ(c.completes, 0);
    EXPECT_EQ(FileQueue_GetCount(q), 0);
    EXPECT_EQ(BigFile_IsOpen(), 0);
    EXPECT_EQ(FileQueue_Stop(q), FILE_STATUS_FAILED);
}

TEST_F(FileQueueTest, GroupingModeOrdersRequestsBySource)
{
    FileQueue *q = FileQueue_Create(8);
    FileQueue_SetMode(q, 1);
    EXPECT_EQ(FileQueue_GetMode(q), 1);
    Job j[6];
    FileQueueDesc descs[] = {
        ArchiveDesc("pack.big", "e0", &j[0]), // 0
        FileDesc("plain.txt", &j[1]),         // 1
        ArchiveDesc("other.big", "x", &j[2]), // 2
        ArchiveDesc("pack.big", "e1", &j[3]), // 3: after the run of pack.big
        FileDesc("PLAIN.txt", &j[4], 2),      // 4: right after the first plain.txt
        ArchiveDesc("PACK.BIG", "e0", &j[5]), // 5: right after the same entry
    };
    for (const auto &d : descs) ASSERT_EQ(FileQueue_Add(q, nullptr, &d), FILE_STATUS_OK);
    std::vector<int> order;
    for (FileQueueRequest *r = FileQueue_FindRequest(q, 0); r; r = r->link) order.push_back(r->number);
    // Built up step by step: 0, 1 and 2 append, 3 goes after 0 as the same archive, 4 after 1 as
    // the same file, and 5 directly after 0 as the same entry. That gives 0, 5, 3, 1, 4, 2.
    EXPECT_EQ(order, (std::vector<int>{0, 5, 3, 1, 4, 2}));

    // Mode 0 appends.
    FileQueue *q2 = FileQueue_Create(8);
    for (const auto &d : descs) FileQueue_Add(q2, nullptr, &d);
    order.clear();
    for (FileQueueRequest *r = FileQueue_FindRequest(q2, 0); r; r = r->link) order.push_back(r->number);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // Run the grouped queue: every request served, the archives one after the other.
    FileQueue_Destroy(q2);
    FileQueue_Start(q);
    // Six requests of four steps need 24 frames, so 40 leaves room and still ends if the queue
    // gets stuck.
    for (int i = 0; i < 40 && FileQueue_GetCount(q); i++) Frame();
    EXPECT_EQ(FileQueue_GetCount(q), 0);
    EXPECT_EQ(j[5].result, "zero");
    EXPECT_EQ(j[4].result, "23456789");
    EXPECT_EQ(j[2].result, "x");
    EXPECT_EQ(OpenSlots(), 0);
}

TEST_F(FileQueueTest, CallbackAnswersRestartAndDeactivate)
{
    FileQueue *q = FileQueue_Create(4);
    Job again, stop, after;
    again.completeAnswer = 1;
    stop.prepareAnswer = 2;
    FileQueueDesc d1 = ArchiveDesc("pack.big", "e0", &again), d2 = ArchiveDesc("pack.big", "e1", &stop),
                  d3 = ArchiveDesc("pack.big", "e2", &after);
    FileQueue_Add(q, nullptr, &d1);
    FileQueue_Add(q, nullptr, &d2);
    FileQueue_Add(q, nullptr, &d3);
    FileQueue_Start(q);
    // The first request uses 8 frames because it runs twice, and the second uses 4. The other 8
    // frames show that the third stays where it is until the queue is started again.
    for (int i = 0; i < 20; i++) Frame();
    EXPECT_EQ(again.completes, 2); // ran twice
    EXPECT_EQ(stop.completes, 1);  // finished after deactivating
    EXPECT_EQ(after.prepares, 0);  // waits in state 0 on the inactive queue
    EXPECT_EQ(FileQueue_GetHeadState(q), FILEQUEUE_STATE_OPEN);
    EXPECT_EQ(FileQueue_Start(q), FILE_STATUS_OK);
    for (int i = 0; i < 4; i++) Frame();
    EXPECT_EQ(after.result, "two..");
}

TEST_F(FileQueueTest, QueuesRunOutAndStatsAreKept)
{
    FileQueue *qs[4];
    for (auto &q : qs) ASSERT_NE(q = FileQueue_Create(1), nullptr);
    EXPECT_EQ(FileQueue_Create(1), nullptr);
    FileQueue_Start(qs[0]);
    FileQueue_Start(qs[1]);
    FileQueueModuleStats *s = FileQueue_GetStats();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->queuesInUse, 4);
    EXPECT_EQ(s->activeQueues, 2);
    EXPECT_EQ(s->mostActive, 2);
    FileQueue_Destroy(qs[1]);
    // The pointer fetched before the destroy already shows the new numbers, so it refers to live
    // statistics and not to a snapshot. The peaks, such as mostQueues, do not go down.
    EXPECT_EQ(s->queuesInUse, 3);
    EXPECT_EQ(s->activeQueues, 1);
    EXPECT_EQ(s->mostQueues, 4);
    // A capacity of 0 still gives a queue, so a non-null result does not mean that requests can be
    // added. FileQueue_HasNoMemory tells the two cases apart, and Add fails on such a queue.
    EXPECT_NE(qs[1] = FileQueue_Create(0), nullptr);
    EXPECT_EQ(FileQueue_HasNoMemory(qs[1]), 1);
    EXPECT_EQ(FileQueue_HasNoMemory(qs[0]), 0);
    Job j;
    FileQueueDesc d = ArchiveDesc("pack.big", "e0", &j);
    EXPECT_EQ(FileQueue_Add(qs[1], nullptr, &d), FILE_STATUS_FAILED);
}

TEST_F(FileQueueTest, DeInitStopsActiveQueuesAndReleasesTheArchive)
{
    FileQueue *q = FileQueue_Create(2);
    Job j;
    FileQueueDesc d = ArchiveDesc("pack.big", "e0", &j);
    FileQueue_Add(q, nullptr, &d);
    FileQueue_Start(q);
    Frame();
    Frame();
    EXPECT_EQ(BigFile_IsOpen(), 1);
    // Two frames have left the request in its close step with the archive open. The shutdown
    // finishes it and runs Complete from inside this call, so the Job must still exist here.
    FileQueue_DeInit();
    EXPECT_EQ(j.completes, 1);
    EXPECT_EQ(BigFile_IsOpen(), 0);
    EXPECT_EQ(FileQueue_IsInitialised(), 0);
    // Statistics are gone after the shutdown, so a pointer from FileQueue_GetStats must not be
    // used beyond it.
    EXPECT_EQ(FileQueue_GetStats(), nullptr);
}

} // namespace
