import { invoke } from '@/ipc/bridge';
import type { Profile } from './types';

export const listProfiles = () => invoke<Profile[]>('list_profiles', {});
