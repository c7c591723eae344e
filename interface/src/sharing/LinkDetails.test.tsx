import { act, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { commandError, installBridge } from '@/test/fake-bridge';
import { linkDetailOf } from '@/test/links';
import { LinkDetails } from './LinkDetails';

const detail = (token: string) => linkDetailOf(token);

beforeEach(async () => {
  await i18n.changeLanguage('en');
});

describe('LinkDetails', () => {
  it("shows nothing of a former link's details while the next one is read, and a failure as its reason", async () => {
    const bridge = installBridge();
    const view = render(<LinkDetails kind="share" token="a" />);
    await act(async () => bridge.last('get_link').resolve(detail('a')));
    expect(screen.getByText('https://x/d/a/')).toBeInTheDocument();

    view.rerender(<LinkDetails kind="share" token="b" />);
    expect(screen.queryByText('https://x/d/a/')).not.toBeInTheDocument();
    expect(screen.getByText('Loading details…')).toBeInTheDocument();
    await act(async () => bridge.last('get_link').reject(commandError('databaseError', 'locked')));
    expect(screen.getByRole('alert')).toHaveTextContent('Database error: locked');
  });
});
