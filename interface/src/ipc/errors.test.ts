import { afterEach, describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { errorMessage, isCommandError } from './errors';

afterEach(async () => {
  await i18n.changeLanguage('en');
});

describe('isCommandError', () => {
  it.each([
    [{ code: 'network', message: 'm', detail: null }, true],
    [{ code: 'network', message: 'm' }, true],
    [{ code: 'network' }, false],
    [{ code: 1, message: 'm' }, false],
    [{ message: 'm' }, false],
    [null, false],
    ['network', false],
  ])('%j → %s', (value, expected) => {
    expect(isCommandError(value)).toBe(expected);
  });
});

describe('errorMessage', () => {
  it.each([
    [
      'a code with a detail',
      { code: 'network', message: 'a szerver nem érhető el: x', detail: 'timed out' },
      'The server could not be reached: timed out',
    ],
    [
      'a detail-bearing code with a null detail',
      { code: 'network', message: 'm', detail: null },
      'The server could not be reached: ',
    ],
    [
      'a detail-bearing code without a detail field',
      { code: 'network', message: 'm' },
      'The server could not be reached: ',
    ],
    [
      'a code without a detail',
      { code: 'emptyAddress', message: 'üres cím', detail: null },
      'The server address cannot be empty.',
    ],
    [
      'a detail inside the text',
      { code: 'nasOperationFailed', message: 'm', detail: '418' },
      'The NAS could not carry out the operation (Synology error code 418).',
    ],
    ['an unknown code', { code: 'brandNewCode', message: 'ismeretlen hiba: x', detail: 'x' }, 'ismeretlen hiba: x'],
    [
      'a detail that looks like markup or a placeholder',
      { code: 'internalError', message: 'm', detail: '<b>{{detail}}</b> $t(errors.network)' },
      'Internal program error. Technical detail: <b>{{detail}}</b> $t(errors.network)',
    ],
    [
      'a plain text',
      'invalid args `page` for command `list_users`: missing field',
      'invalid args `page` for command `list_users`: missing field',
    ],
    ['an exception', new TypeError('boom'), 'TypeError: boom'],
    ['an object with a code but no message', { code: 'network' }, '{"code":"network"}'],
    ['a bare number', 42, '42'],
  ])('%s', (_case, value, expected) => {
    expect(errorMessage(value)).toBe(expected);
  });

  it('never fails, whatever it is given', () => {
    const circular: Record<string, unknown> = {};
    circular.self = circular;
    expect(typeof errorMessage(circular)).toBe('string');
    expect(typeof errorMessage(Object.create(null))).toBe('string');
    expect(typeof errorMessage(10n)).toBe('string');
    expect(typeof errorMessage(undefined)).toBe('string');
  });

  it('speaks the current language', async () => {
    await i18n.changeLanguage('ro');
    expect(errorMessage({ code: 'network', message: 'm', detail: 'x' })).toBe('Serverul nu a putut fi contactat: x');
    await i18n.changeLanguage('hu');
    expect(errorMessage({ code: 'bulkAlreadyRunning', message: 'm', detail: null })).toBe(
      'Már fut egy tömeges művelet — várd meg, amíg befejeződik.',
    );
  });
});
