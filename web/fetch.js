// The services' HTTP exchanges, made with the page's fetch on the main thread for a worker
// that waits (src/game/services/web/http_client.cpp). The rules are the desktop's: a time
// limit on the whole exchange, a cap on the answer's size (unless the body is not kept), only
// http and https, a post follows no redirect at all (any 3xx fails: the event sender's rule), a
// get follows none to another host or from https down to http (the remote values' rule). The
// browser's fetch cannot return a redirect's Location to the game's policy, so it is kept here.
Module.tollberryHttp = {};
Module.tollberryFetchStart = function (x, urlPtr, methodPtr, headersPtr, bodyPtr, bodyLength,
                                       limitMs, maxBytes) {
  'use strict';
  var url = UTF8ToString(urlPtr);
  var post = UTF8ToString(methodPtr) === 'POST';
  var headerLines = UTF8ToString(headersPtr);
  // A negative cap: only the status is wanted, the body is read and dropped whatever its size.
  var keepBody = maxBytes >= 0;
  var body = bodyLength > 0 ? HEAPU8.slice(bodyPtr, bodyPtr + bodyLength) : null;
  var abort = new AbortController();
  var state = { abort: abort, timedOut: false, cancelled: false, finished: false };
  Module.tollberryHttp[x] = state;
  var timer = setTimeout(function () { state.timedOut = true; abort.abort(); }, limitMs);
  var text = function (s) {
    if (s === null || s === undefined) return 0;
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  };
  var finish = function (status, bytes, etag, retry, error, tooLarge) {
    if (state.finished) return;
    state.finished = true;
    clearTimeout(timer);
    delete Module.tollberryHttp[x];
    if (state.timedOut) {
      status = 0; bytes = null; tooLarge = false;
      error = 'no complete answer within ' + (limitMs / 1000).toFixed(1) + ' s';
    } else if (state.cancelled) {
      status = 0; bytes = null; error = 'cancelled';
    }
    var length = bytes ? bytes.length : 0;
    var bodyAt = 0;
    if (length > 0) { bodyAt = _malloc(length); HEAPU8.set(bytes, bodyAt); }
    var e = text(etag), r = text(retry), er = text(error);
    _tollberry_http_done(x, status, bodyAt, length, e, r, er, tooLarge ? 1 : 0,
                         state.timedOut ? 1 : 0);
    [bodyAt, e, r, er].forEach(function (p) { if (p) _free(p); });
  };
  var fail = function (why) { finish(0, null, null, null, why, false); };
  var asked;
  try { asked = new URL(url); } catch (e) { return fail('not a URL'); }
  if (asked.protocol !== 'http:' && asked.protocol !== 'https:')
    return fail('only http and https are allowed');
  var headers = new Headers();
  headerLines.split('\n').forEach(function (line) {
    var colon = line.indexOf(':');
    if (colon > 0) headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
  });
  fetch(url, { method: post ? 'POST' : 'GET', headers: headers, body: body,
               redirect: post ? 'manual' : 'follow', signal: abort.signal, cache: 'no-store',
               credentials: 'omit' })
    .then(function (response) {
      if (response.type === 'opaqueredirect')
        return fail('the answer was a redirect, which a post does not follow');
      if (response.redirected) {
        var landed = new URL(response.url);
        if (landed.host !== asked.host ||
            (asked.protocol === 'https:' && landed.protocol !== 'https:'))
          return fail('redirected to another host or from https to http, not followed');
      }
      var etag = response.headers.get('ETag');
      var retry = response.headers.get('Retry-After');
      var tooLarge = function () {
        abort.abort();
        finish(0, null, etag, retry, 'the answer is larger than the ' + maxBytes + ' byte limit',
               true);
      };
      if (!keepBody) {
        // Only the status is wanted: the body is read to its end and dropped, whatever its size.
        return response.arrayBuffer().then(function () {
          finish(response.status, null, etag, retry, '', false);
        });
      }
      if (Number(response.headers.get('Content-Length')) > maxBytes) return tooLarge();
      if (!response.body) return finish(response.status, null, etag, retry, '', false);
      var reader = response.body.getReader();
      var parts = [], got = 0;
      var pump = function () {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            return finish(response.status, all, etag, retry, '', false);
          }
          got += step.value.length;
          if (got > maxBytes) return tooLarge();
          parts.push(step.value);
          return pump();
        });
      };
      return pump();
    })
    .catch(function (e) { fail(String(e && e.message ? e.message : e)); });
};
Module.tollberryFetchCancel = function (x) {
  var state = Module.tollberryHttp[x];
  if (state) { state.cancelled = true; state.abort.abort(); }
};
