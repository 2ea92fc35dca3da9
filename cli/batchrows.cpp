#include "batchrows.h"

#include "run.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace korvix::cli {

namespace {

// Rows are handed to the output in chunks of about this size: an explained
// JSON row alone is some 75 KB, and writing each one on its own cost about
// 5 % of the batch's time.
constexpr std::size_t kChunkSize = 1 << 18;

// Rows a thread rates in one go: enough that handing them over costs little
// against their rating, few enough that the blocks in flight stay small.
constexpr std::size_t kBlockRows = 256;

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

// Rows read on this thread, rated on another, written on this one again.
struct Block
{
    // Read: the rows, the lines they begin on, and why reading stopped after them.
    std::vector<CsvRecord> records;
    std::vector<long long> lines;
    std::size_t count = 0;
    long long firstCase = 0;
    std::optional<BatchStop> readStop;
    // Rated: the rows' output, where each row's ends, and why the batch stops.
    std::string text;
    std::vector<std::size_t> rowEnds;
    std::optional<BatchStop> stop;
    bool rated = false;

    void rate(BatchRowRater &rater)
    {
        text.clear();
        rowEnds.clear();
        stop.reset();
        for (std::size_t i = 0; i < count && !stop; ++i) {
            stop = rater.rate(records[i], firstCase + static_cast<long long>(i), lines[i], text);
            if (!stop)
                rowEnds.push_back(text.size());
        }
        if (!stop)
            stop = readStop;
    }
};

// The threads that rate blocks, in the order they are handed over.
class BlockRaters
{
public:
    BlockRaters(int count, const CommandLine &line, const std::vector<HeaderInput> &header,
                std::size_t headerSize)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this, &line, &header, headerSize] {
                BatchRowRater rater(line, header, headerSize);
                while (Block *block = take()) {
                    block->rate(rater);
                    std::lock_guard lock(m_mutex);
                    block->rated = true;
                    m_rated.notify_all();
                }
            });
    }

    // Blocks not yet taken are left unrated; the threads end after their current one.
    ~BlockRaters()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
            m_waiting.clear();
        }
        m_work.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }

    BlockRaters(const BlockRaters &) = delete;
    BlockRaters &operator=(const BlockRaters &) = delete;

    void hand(Block &block)
    {
        {
            std::lock_guard lock(m_mutex);
            block.rated = false;
            m_waiting.push_back(&block);
        }
        m_work.notify_one();
    }

    bool isRated(const Block &block)
    {
        std::lock_guard lock(m_mutex);
        return block.rated;
    }

    void waitFor(const Block &block)
    {
        std::unique_lock lock(m_mutex);
        m_rated.wait(lock, [&] { return block.rated; });
    }

private:
    Block *take()
    {
        std::unique_lock lock(m_mutex);
        m_work.wait(lock, [this] { return m_closing || !m_waiting.empty(); });
        if (m_closing)
            return nullptr;
        Block *block = m_waiting.front();
        m_waiting.pop_front();
        return block;
    }

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_rated;
    std::deque<Block *> m_waiting;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};

std::optional<BatchStop> rateInBlocks(const CommandLine &line,
                                      const std::vector<HeaderInput> &header,
                                      std::size_t headerSize, BatchInput &input, BatchOutput &out)
{
    // Two blocks a thread: one being rated while the other waits to be
    // written, which bounds the memory whatever the length of the batch.
    std::vector<Block> blocks(2 * static_cast<std::size_t>(line.jobs));
    BlockRaters raters(line.jobs, line, header, headerSize);
    std::size_t handed = 0;  // blocks handed over so far
    std::size_t written = 0; // of them, written out
    long long rowsRead = 0;
    bool reading = true;
    while (reading || written < handed) {
        // Written in the order read: the oldest block first, waited for once
        // every block is in flight or nothing is left to read.
        while (written < handed) {
            Block &block = blocks[written % blocks.size()];
            if (reading && handed - written < blocks.size() && !raters.isRated(block))
                break;
            raters.waitFor(block);
            // The block's rows go out straight from its text, in one chunk
            // after what waits in the buffer, rather than copied into the
            // buffer first: the copy took the writing thread's time from the
            // raters (bench_calculation batchToJsonOnTwoThreads).
            if (!block.rowEnds.empty()) {
                if (!out.buffer.empty() && !out.output.write(out.buffer))
                    return writeFailure();
                const std::string_view rows(block.text.data(), block.rowEnds.back());
                if (!out.output.write(rows))
                    return writeFailure();
            }
            if (block.stop)
                return block.stop;
            ++written;
        }
        if (!reading)
            break;
        Block &block = blocks[handed % blocks.size()];
        block.count = 0;
        block.firstCase = rowsRead + 1;
        block.readStop.reset();
        while (block.count < kBlockRows) {
            if (block.records.size() == block.count) {
                block.records.emplace_back();
                block.lines.push_back(0);
            }
            if (!readRow(input, block.records[block.count], rowsRead, block.readStop)) {
                reading = false;
                break;
            }
            block.lines[block.count++] = input.reader.recordLine();
            ++rowsRead;
        }
        raters.hand(block);
        ++handed;
    }
    return std::nullopt;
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
