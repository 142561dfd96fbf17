-- POST a new run each time: bodies of distinct replays (their seeds differ) from a file, each
-- thread taking its own of them under keys of its own, so that every request stores a run
-- until the bodies run out (then the answers are 409, counted as non-2xx).
local bodies = {}
for line in io.lines(os.getenv("KS_BODIES")) do bodies[#bodies + 1] = line end
local token = os.getenv("KS_TOKEN")
local n = 0
local thread_id = 0
local counter = 0
setup = function(thread)
    counter = counter + 1
    thread:set("thread_id", counter)
end
request = function()
    n = n + 1
    local body = bodies[(((n - 1) * 4 + thread_id - 1) % #bodies) + 1]
    return wrk.format("POST", "/v1/runs", {
        ["Authorization"] = "Bearer " .. token,
        ["Idempotency-Key"] = "bench-" .. thread_id .. "-" .. n,
        ["Content-Type"] = "application/json" }, body)
end
