#include "batchrows.h"

#include "run.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace korvix::cli {

namespace {

// Rows are handed to the output in chunks of about this size: an explained
// JSON row alone is some 75 KB, and writing each one on its own cost about
// 5 % of the batch's time.
constexpr std::size_t kChunkSize = 1 << 18;

// A block of rows is about this much text once rated, so that the thread
// that rated it writes it from its own nearer cache: with blocks of 256
// explained JSON rows (19 MB), two threads took 40 % more time together than
// one thread alone.
constexpr std::size_t kBlockText = 1 << 18;
// Rows in a block: the first few, before the length of a row's text is known,
// and the most, past which handing over a block costs nothing worth saving.
constexpr std::size_t kFirstBlockRows = 16;
constexpr std::size_t kMostBlockRows = 256;

// The next record into `record`; false at the end of the input, or with `stop`
// set when it cannot be read.
bool readRow(BatchInput &input, CsvRecord &record, long long rowsRead,
             std::optional<BatchStop> &stop)
{
    try {
        return input.reader.next(record);
    } catch (const std::ios_base::failure &error) {
        stop = input.readFailed(error, rowsRead);
    } catch (const std::runtime_error &error) {
        stop = BatchStop{error.what(), kExitBadInput};
    }
    return false;
}

BatchStop writeFailure()
{
    return BatchStop{{}, kExitWriteFailed};
}

std::optional<BatchStop> rateInTurn(const CommandLine &line, const std::vector<HeaderInput> &header,
                                    std::size_t headerSize, BatchInput &input, BatchOutput &out)
{
    BatchRowRater rater(line, header, headerSize);
    // Room for a chunk and the row that fills it, made once rather than
    // grown and copied on the way.
    out.buffer.reserve(2 * kChunkSize);
    CsvRecord record;
    long long caseNumber = 0;
    std::optional<BatchStop> stop;
    while (readRow(input, record, caseNumber, stop)) {
        ++caseNumber;
        if ((stop = rater.rate(record, caseNumber, input.reader.recordLine(), out.buffer)))
            return stop;
        if (!out.writeWhenFull())
            return writeFailure();
    }
    return stop;
}

// Rows read, rated and written by one of the threads, in its turn.
struct Block
{
    // Read: the rows, the lines they begin on, and why reading stopped after them.
    std::vector<CsvRecord> records;
    std::vector<long long> lines;
    std::size_t count = 0;
    long long firstCase = 0;
    std::optional<BatchStop> readStop;
    std::size_t turn = 0; // the block's place in the output
    // Rated: the rows' output, where the last whole row ends, and why the batch stops.
    std::string text;
    std::size_t rowsEnd = 0;
    std::optional<BatchStop> stop;
    bool waiting = false; // rated, and not yet written

    void rate(BatchRowRater &rater)
    {
        // Room for a block of the size aimed at and then some, made once: the
        // text is not copied as it grows, and only the room used is touched.
        text.reserve(2 * kBlockText);
        text.clear();
        rowsEnd = 0;
        stop.reset();
        for (std::size_t i = 0; i < count && !stop; ++i) {
            stop = rater.rate(records[i], firstCase + static_cast<long long>(i), lines[i], text);
            if (!stop)
                rowsEnd = text.size();
        }
        if (!stop)
            stop = readStop;
    }
};

// The batch shared out among threads that each read a block of rows, rate it
// and write it out once the blocks before it are out. No thread sits between
// them handing blocks on: each hand-over woke a sleeping thread, which on two
// cores cost more than the reading and writing it saved. A thread writes its
// own block straight after rating it as a rule, while its text is still near.
class SharedBatch
{
public:
    SharedBatch(BatchInput &input, BatchOutput &out) : m_input(input), m_out(out) {}

    // Rates blocks until the input ends or the batch stops.
    void work(BatchRowRater &rater)
    {
        // Two blocks a thread: one can wait for its turn while the other is
        // rated, which bounds the memory whatever the length of the batch.
        std::array<Block, 2> blocks;
        while (Block *block = nextBlock(blocks)) {
            block->rate(rater);
            fitBlockRows(*block);
            hand(*block);
        }
        // The blocks belong to this thread: none may wait past its return.
        std::unique_lock lock(m_outputMutex);
        m_turnTaken.wait(lock,
                         [&] { return m_finished || (!blocks[0].waiting && !blocks[1].waiting); });
    }

    // Ends the batch for every thread after one of them failed.
    void fail(std::exception_ptr error)
    {
        std::unique_lock lock(m_outputMutex);
        if (!m_error)
            m_error = error;
        finish(lock, std::nullopt);
        m_turnTaken.notify_all();
    }

    // Why the batch stopped; rethrows what made a thread fail.
    std::optional<BatchStop> stop() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
        return m_stop;
    }

private:
    // A free block of the thread's, filled with the next rows; none once the
    // input has ended or the batch has stopped.
    Block *nextBlock(std::array<Block, 2> &blocks)
    {
        Block *block = nullptr;
        {
            std::unique_lock lock(m_outputMutex);
            m_turnTaken.wait(
                lock, [&] { return m_finished || !blocks[0].waiting || !blocks[1].waiting; });
            if (m_finished)
                return nullptr;
            // The first block whenever it is free: while the blocks go out
            // in time, one block's text is used over and over and stays near.
            block = !blocks[0].waiting ? &blocks[0] : &blocks[1];
        }
        std::lock_guard lock(m_inputMutex);
        if (m_inputEnded)
            return nullptr;
        block->count = 0;
        block->firstCase = m_rowsRead + 1;
        block->readStop.reset();
        block->turn = m_blocksRead++;
        while (block->count < m_blockRows) {
            if (block->records.size() == block->count) {
                block->records.emplace_back();
                block->lines.push_back(0);
            }
            if (!readRow(m_input, block->records[block->count], m_rowsRead, block->readStop)) {
                m_inputEnded = true;
                break;
            }
            block->lines[block->count++] = m_input.reader.recordLine();
            ++m_rowsRead;
        }
        return block;
    }

    // Rows enough for about kBlockText in the blocks read from now on.
    void fitBlockRows(const Block &block)
    {
        if (block.text.empty())
            return;
        const std::size_t rows = block.count * kBlockText / block.text.size();
        std::lock_guard lock(m_inputMutex);
        m_blockRows = std::clamp<std::size_t>(rows, 1, kMostBlockRows);
    }

    // Writes the rated block if its turn has come, with any waiting after it;
    // otherwise leaves it for the thread whose block comes before it.
    void hand(Block &block)
    {
        std::unique_lock lock(m_outputMutex);
        if (m_finished)
            return;
        block.waiting = true;
        m_waiting.push_back(&block);
        if (m_writing)
            return;
        m_writing = true;
        while (!m_finished) {
            const auto next = std::find_if(m_waiting.begin(), m_waiting.end(),
                                           [&](const Block *b) { return b->turn == m_turn; });
            if (next == m_waiting.end())
                break;
            Block &out = **next;
            m_waiting.erase(next);
            // Written outside the lock, so that the other threads can
            // leave their blocks meanwhile; only one thread writes at a time.
            lock.unlock();
            const std::optional<BatchStop> stop = write(out);
            lock.lock();
            out.waiting = false;
            ++m_turn;
            if (stop)
                finish(lock, stop);
            m_turnTaken.notify_all();
        }
        m_writing = false;
    }

    // No block is written after this: those still waiting are forgotten.
    void finish(const std::unique_lock<std::mutex> &, std::optional<BatchStop> stop)
    {
        if (!m_finished)
            m_stop = std::move(stop);
        m_finished = true;
        m_waiting.clear();
    }

    // The block's whole rows after what waits in the buffer, straight from
    // its text rather than copied into the buffer first; why the batch stops.
    std::optional<BatchStop> write(const Block &block)
    {
        if (block.rowsEnd > 0) {
            if (!m_out.buffer.empty() && !m_out.output.write(m_out.buffer))
                return writeFailure();
            if (!m_out.output.write(std::string_view(block.text.data(), block.rowsEnd)))
                return writeFailure();
        }
        return block.stop;
    }

    BatchInput &m_input;
    BatchOutput &m_out;

    std::mutex m_inputMutex;
    long long m_rowsRead = 0;
    std::size_t m_blocksRead = 0;
    std::size_t m_blockRows = kFirstBlockRows;
    bool m_inputEnded = false;

    std::mutex m_outputMutex;
    std::condition_variable m_turnTaken;
    std::vector<Block *> m_waiting; // rated blocks whose turn has not come
    std::size_t m_turn = 0;         // the block to be written next
    bool m_writing = false;
    bool m_finished = false; // stopped, or failed to write
    std::optional<BatchStop> m_stop;
    std::exception_ptr m_error;
};

std::optional<BatchStop> rateInBlocks(const CommandLine &line,
                                      const std::vector<HeaderInput> &header,
                                      std::size_t headerSize, BatchInput &input, BatchOutput &out)
{
    SharedBatch batch(input, out);
    const auto work = [&] {
        try {
            BatchRowRater rater(line, header, headerSize);
            batch.work(rater);
        } catch (...) {
            batch.fail(std::current_exception());
        }
    };
    {
        // This thread is one of them. Where the system gives fewer threads
        // than asked, those it gives rate the rows: the output is the same.
        std::vector<std::jthread> others;
        try {
            for (int i = 1; i < line.jobs; ++i)
                others.emplace_back(work);
        } catch (const std::system_error &) {
        }
        work();
    }
    return batch.stop();
}

} // namespace

bool BatchOutput::writeWhenFull()
{
    return buffer.size() <= kChunkSize || output.write(buffer);
}

std::optional<BatchStop> rateRows(const CommandLine &line, const std::vector<HeaderInput> &header,
                                  std::size_t headerSize, BatchInput &input, BatchOutput &out)
{
    if (line.jobs > 1)
        return rateInBlocks(line, header, headerSize, input, out);
    return rateInTurn(line, header, headerSize, input, out);
}

} // namespace korvix::cli
